// The page model set up as start-up leaves it, without the rest of the program: for the page
// tests, the benchmarks and the fuzz targets alike (no test framework needed).
#pragma once
#include "platform/win32.h"

// The stand-in main window's procedure: a page that asks to give up is shut down, as the shell's
// window does it; everything else goes to DefWindowProcA.
LRESULT CALLBACK PageModelProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// On a fresh headless platform, the program's state as a fresh start has it: hInst set,
// hWndMain a visible 800x600 main window of the class 'className' with the window procedure
// 'proc', the palette built and the three page buffers allocated. False when the buffers could
// not be had.
bool startPageModel(const char* className, WNDPROC proc = PageModelProc);
