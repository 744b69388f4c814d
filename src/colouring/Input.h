// The child's pointer and keys: the window's creation, the cursor over the page, a click that
// fills, the Clear command, and the keys that stand in for buttons.
#pragma once
#include "platform/win32.h"

extern HCURSOR hArrowCursor;
extern HCURSOR hEditCursor;
extern HCURSOR hWaitCursor;
extern HCURSOR hCurCursor;
extern HBRUSH hNullBrush;
extern POINT ptMouse;
extern short bPageClear;

LRESULT WndCreate(HWND hWnd);
LRESULT WndMouseMove(HWND hWnd, LPARAM lParam);
LRESULT WndLButtonDown(HWND hWnd, LPARAM lParam);
LRESULT ClearCommand(HWND hWnd);
LRESULT WndChar(HWND hWnd, WPARAM wParam, LPARAM lParam);
LRESULT WndKeyDown(HWND hWnd, WPARAM wParam, LPARAM lParam);
LRESULT UndoCommand(int bRedo);
void PressButton(HWND hWndButton, int iCommand, int bSecondPause);
// The fill or wipe under way (if any) brought to its result at once, for a session that ends
// in the middle of it: what is saved then is the whole operation, never a part of it.
void FinishOperationAtOnce(void);
