// The page model set up as start-up leaves it, without the rest of the program: for the page
// tests, the benchmarks and the fuzz targets alike (no test framework needed).
#pragma once
#include "platform/win32.h"

// On a fresh headless platform: hInst set, hWndMain a visible 800x600 main window of the class
// 'className' with the window procedure 'proc', the page's headers cleared, the palette built
// and the three page buffers allocated. False when the buffers could not be had.
bool startPageModel(const char* className, WNDPROC proc = DefWindowProcA);
