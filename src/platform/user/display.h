// What the person at the screen sees: the top-level windows' surfaces composed in z-order,
// handed to the backend only when the picture is complete (no paint pending) or when the
// program releases a DC it drew on directly.
#pragma once
#include "platform/surface.h"
#include "platform/user/window.h"

namespace platform::display {

// Reaches the window system before anything else starts (no window yet): where no display
// answers, or one takes the connection and gives no answer within two seconds, one line on
// stderr and the process ends with exit code 1.
void ensureReachable();

// Opens the backend's display on first use; without a display the program cannot run, so
// this prints one line on stderr and ends the process with exit code 1.
bool ensureOpen();

// A top-level window became visible: the backend window is shown, and the first one makes the
// application active.
void windowShown(Window* w);

// Application activation as the window system reports it (sends WM_ACTIVATEAPP on a change).
void setAppActive(bool active);
// Whether it is active now (the queue spaces timers out while it is not).
bool appActive();

void markDirty();
// Presents if something changed since the last present and no paint is pending.
void presentIfIdle();
// Presents now (after a released window DC, or before the thread waits without pumping).
void presentNow();
// Presents a pending change now, whatever is queued (used before busy waits).
void flush();

// The composed screen (top-level surfaces in z-order) as it stands now.
const Surface& composed();
int presentCount();

void reset();

}  // namespace platform::display
