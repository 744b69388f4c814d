// The main window: screen states, command routing, the page-screen paint.
#pragma once
#include "platform/win32.h"
#include "print/PrintModes.h"
#include "state/Commands.h"
#include "state/Instance.h"
#include "state/Screen.h"

LRESULT CALLBACK MainWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// WM_CREATE: the palette built, the cursors and the hollow brush loaded.
LRESULT WndCreate(HWND hWnd);
void DestroyOkButton(void);
// Carries out a close that came while a long operation ran, and makes pages of the pictures
// that came; called when it has ended.
void CloseIfDeferred(void);
int LeaveIntro(HWND hWnd);
