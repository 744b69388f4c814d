// The child's pointer and keys: the cursor over the page, a click that fills, the Clear
// command, and the keys that stand in for buttons.
#pragma once
#include "platform/win32.h"

extern short bPageClear;

LRESULT WndMouseMove(HWND hWnd, LPARAM lParam);
LRESULT WndLButtonDown(HWND hWnd, LPARAM lParam);
// Page point (x, y) filled with iColor as a click there would; 1 when a fill ran.
int FillPageAt(int x, int y);
LRESULT ClearCommand(HWND hWnd);
LRESULT WndChar(HWND hWnd, WPARAM wParam, LPARAM lParam);
LRESULT WndKeyDown(HWND hWnd, WPARAM wParam, LPARAM lParam);
LRESULT UndoCommand(int bRedo);
void PressButton(HWND hWndButton, int iCommand, int bSecondPause);
// The fill or wipe under way (if any) brought to its result at once, for a session that ends
// in the middle of it: what is saved then is the whole operation, never a part of it.
void FinishOperationAtOnce(void);
