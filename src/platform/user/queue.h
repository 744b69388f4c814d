// The thread's message queue: posted messages and input in arrival order, then paints, then
// timers, as the classic loop expects.
#pragma once
#include "platform/win32.h"

namespace platform::queue {

// Moves what the backend has delivered into the queue now (tests call it after injecting).
void pumpBackend();
// Thread-safe: ends a wait for messages.
void wake();
// Drops a destroyed window's messages and timers.
void forgetWindow(HWND h);
// The window that gets the pointer until release (set by a button while it is held).
void setCapture(HWND h);
HWND capture();
// Last pointer position on the screen.
POINT pointer();
// Whether any pointer input has come yet: until then pointer() is only a default.
bool pointerKnown();
// Whether the thread has a WM_QUIT to deliver.
bool quitPending();
// Blocks until a message may be there (input, a post, a due timer) or timeoutMicros passes.
void waitForWork(int64_t timeoutMicros);
void reset();

}  // namespace platform::queue
