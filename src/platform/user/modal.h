// The one modal loop that message boxes and dialogs run: the owner is disabled, messages are
// dispatched with the dialog keys (Enter, Escape, a button's "&X" letter) until the dialog ends.
#pragma once
#include "platform/user/window.h"
#include "platform/win32.h"

namespace platform {

// Runs 'dialog' modally over 'owner' (may be null) and returns its EndDialog result.
INT_PTR runModal(HWND dialog, HWND owner);
// Ends a dialog run by runModal with 'result'.
void endModal(HWND dialog, INT_PTR result);
// Dialog keys: true when the message was a key the dialog used.
bool dialogKey(HWND dialog, const MSG& msg);

// While a modal loop runs, input belongs to its window, whatever the program did meanwhile
// (a paint that enabled the owner or gave it the focus): keys for a window outside it go to
// its focused control, the focus being put back into it (its default button) when it was
// taken; pointer input outside it is dropped (null). Otherwise 'target' itself.
Window* modalInputTarget(Window* target, bool keyboard);

// GetDialogBaseUnits answers x by y from now on (8 x 16 until the services are reset).
void setDialogBaseUnits(int x, int y);

}  // namespace platform
