// Which screen is up and what may happen on it now: the screen state, the busy flag of the
// dialogs and printing, the flag of a running fill or wipe, and where the pointer last was.
#pragma once
#include "platform/win32.h"

// 3 before the intro screen is first painted, 2 while it is up, 1 while the page screen is set
// up, 0 on the page screen.
extern int iScreenState;
// 1 while a dialog or a print job runs: the child's clicks and keys are then passed over.
extern int bBusy;
// 1 while a fill or a wipe runs: the page-screen paint then leaves hWndMain disabled, so no
// click can start a second operation inside the first.
extern int bOperationRunning;
extern POINT ptMouse;
