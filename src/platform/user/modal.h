// The one modal loop that message boxes and dialogs run: the owner is disabled, messages are
// dispatched with the dialog keys (Enter, Escape, a button's "&X" letter) until the dialog ends.
#pragma once
#include "platform/win32.h"

namespace platform {

// Runs 'dialog' modally over 'owner' (may be null) and returns its EndDialog result.
INT_PTR runModal(HWND dialog, HWND owner);
// Ends a dialog run by runModal with 'result'.
void endModal(HWND dialog, INT_PTR result);
// Dialog keys: true when the message was a key the dialog used.
bool dialogKey(HWND dialog, const MSG& msg);

}  // namespace platform
