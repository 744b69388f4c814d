// The end of the session, as the window system and the operating system tell it: SIGTERM,
// SIGINT and SIGHUP (shutdown, logout, Ctrl+C, a session scope stopping), a second close
// request while the main window is already closing, and a display that went away.
//
// Each becomes what a logoff is to a classic program: every top-level window is sent
// WM_ENDSESSION (wParam TRUE) on the message-loop thread, the program saves what it must, and
// the process ends at once, without its farewell and without tearing the window system down.
// Signals only write a byte to a pipe; a small thread hands the end to the message-loop
// thread, which meets it in the next look at its queue, whichever modal loop (dialog, message
// box, fill, print job) is looking.
#pragma once

namespace platform::session {

// Takes over SIGTERM, SIGINT and SIGHUP for the rest of the process (once; later calls do
// nothing). Until then their default actions hold.
void watchSignals();

// True from the moment a signal asked for the end until the process ends: work that waits on
// something outside (the print scheduler) looks at it to stop waiting, so the end is served.
// Safe from any thread.
bool endRequested();

// Ends the session now, from the message-loop thread: WM_ENDSESSION to every top-level
// window, then the process ends with 'status'. 'why', when given, is the one line written to
// stderr, after the windows were told (the page is saved whatever becomes of the write).
// Called again while the windows are being told, it only ends the process.
[[noreturn]] void end(int status, const char* why = nullptr);

// The display connection is gone (or our window was destroyed by someone else): from now on
// nothing may reach the window system. Ends the session with status 1 and one line on stderr.
[[noreturn]] void displayLost(const char* why);
bool displayGone();

}  // namespace platform::session
