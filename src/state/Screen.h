// Which screen is up and what may happen on it now: the screen state, the busy flag of the
// dialogs and printing, the flag of a running fill or wipe, and where the pointer last was.
#pragma once
#include "platform/win32.h"

// What the screen shows, passed through once per run in the order of the values, from the
// highest: the intro screen is never shown again.
enum {
    SCREEN_PAGE = 0,      // the page screen: border, page and title strip
    SCREEN_SETUP = 1,     // OK pressed: the next paint sets the page screen up
    SCREEN_INTRO = 2,     // the intro screen with its OK button
    SCREEN_UNPAINTED = 3  // nothing painted yet: the first paint shows the intro screen
};
extern int iScreenState;
// 1 while a dialog or a print job runs: the child's clicks and keys are then passed over.
extern int bBusy;
// 1 while a fill or a wipe runs: the page-screen paint then leaves hWndMain disabled, so no
// click can start a second operation inside the first.
extern int bOperationRunning;
extern POINT ptMouse;
