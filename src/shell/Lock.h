// The lock (the "lock" setting): a child cannot leave the program; a grown-up can, by holding
// Ctrl+Alt+Q. Quit, Q and the desktop's close (Alt+F4, the window manager's button) do nothing
// while it is locked, the Quit button is drawn as not available, and the program keeps the
// keyboard while it has the focus, so that the desktop's shortcuts stay with it. The session's
// end (a signal, logout, a lost display) is not a way out a child has: it still saves and ends.
#pragma once
#include "platform/win32.h"

// How long the grown-up holds the chord, and how often the program looks whether it still is.
#define LOCK_CHORD_MS 2000
#define LOCK_CHORD_POLL_MS 100
#define TIMER_LOCK_CHORD 4

// 1 once the grown-up has held the chord: the program may then be left as an unlocked one is.
extern int bUnlocked;
// When the chord began (GetTickCount), 0 while it is not held.
extern DWORD dwChordStart;

// At start, once the main window is made: when the program is locked, the keyboard kept and the
// chord looked for.
void ApplyLockSetting(HWND hWnd);
// Whether Quit and the desktop's close may end the program now.
int MayLeave(void);
// A key going down on the main window: Q with Ctrl and Alt held starts the chord. 1 when the key
// was the chord's.
int LockKeyDown(WPARAM wParam);
// The main window's timer while locked. It looks at the keys rather than waiting for them: a
// dialog's loop (Info, About, Print) takes the keys, but dispatches the main window's timers.
// The chord held long enough, the dialogs open are closed as if cancelled and the program then
// ends through its farewell as after Quit.
void LockChordTimer(HWND hWnd);
