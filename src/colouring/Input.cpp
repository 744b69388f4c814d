// The child's pointer and keys on the main window, and the long operations they start.
#include "colouring/Input.h"

#include "colouring/ClearPage.h"
#include "colouring/ControlPanel.h"
#include "colouring/FloodFill.h"
#include "colouring/Highlight.h"
#include "colouring/Scanning.h"
#include "colouring/Undo.h"
#include "furniture/BitmapHelpers.h"
#include "music/MidiManager.h"
#include "music/Waves.h"
#include "page/PageFile.h"
#include "page/PageImage.h"
#include "page/PageList.h"
#include "page/PageWriter.h"
#include "page/Palette.h"
#include "page/Picture.h"
#include "state/Commands.h"
#include "state/Instance.h"
#include "state/ProgramState.h"
#include "state/Resources.h"
#include "state/Screen.h"
#include "state/Settings.h"

short bPageClear = 0;

static void ResetInputState(void) { bPageClear = 0; }
static const int bInputResetKept = KeepStateReset(ResetInputState);

static void DiscardQueuedInput(void) {
    MSG msg;
    while (PeekMessageA(&msg, hWndMain, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
    while (PeekMessageA(&msg, hWndMain, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
}

// After a long operation the cursor is recomputed where the pointer now is.
static void PostPointerPosition(void) {
    GetCursorPos(&ptMouse);
    PostMessageA(hWndMain, WM_MOUSEMOVE, 0, MAKELPARAM(ptMouse.x, ptMouse.y));
}

static void RunLongOperation(void (*lpfnOperation)(int, int, int), int x, int y, int iColour, int iUndoKind) {
    hCurCursor = hWaitCursor;
    SetCursor(hWaitCursor);
    EnableWindow(hWndMain, FALSE);
    bOperationRunning = 1;
    BeginPageChange();
    lpfnOperation(x, y, iColour);
    EndPageChange(iUndoKind);
    QueuePageWrite(PageFileName(iPage));
    bOperationRunning = 0;
    EnableWindow(hWndMain, TRUE);
    DiscardQueuedInput();
    SendMessageA(hWndMain, WM_OPERATIONENDED, 0, 0);
}

static void RunClearPage(int, int, int) { ClearPage(); }

void FinishOperationAtOnce(void) {
    FinishFillAtOnce();
    FinishClearAtOnce();
}

LRESULT WndMouseMove(HWND, LPARAM lParam) {
    if (iScreenState != SCREEN_PAGE) return 0;
    ptMouse.x = LOWORD(lParam);
    ptMouse.y = HIWORD(lParam);
    if (ptMouse.x >= 70 && ptMouse.x < 730 && ptMouse.y >= 70 && ptMouse.y < 530)
        hCurCursor = hEditCursor;
    else
        hCurCursor = hArrowCursor;
    SetCursor(hCurCursor);
    return 0;
}

int FillPageAt(int x, int y) {
    const int W = bmiPage.bmiHeader.biWidth;
    const int H = bmiPage.bmiHeader.biHeight;
    if (x < 0 || y < 0 || x >= W || y >= H || !lpDib) return 0;
    BYTE v = lpDib[(H - 1 - y) * W + x];
    if (v == PIXEL_LINE || v == (BYTE)iColor) return 0;
    RunLongOperation(FloodFill, x, y, iColor, UNDO_FILL);
    bPageClear = 0;
    PostPointerPosition();
    SetFocus(hWndMain);
    return 1;
}

LRESULT WndLButtonDown(HWND, LPARAM lParam) {
    // While scanning, a click anywhere is the switch.
    if (IsScanning()) {
        ScanPress();
        return 0;
    }
    EndHighlight();
    FillPageAt((int)LOWORD(lParam) - 70, (int)HIWORD(lParam) - 70);
    return 0;
}

LRESULT ClearCommand(HWND) {
    if (bPageClear == 1) return 0;
    RunLongOperation(RunClearPage, 0, 0, 0, UNDO_CLEAR);
    bPageClear = 1;
    PostPointerPosition();
    SetFocus(hWndMain);
    return 0;
}

void PressButton(HWND hWndButton, int iCommand, int bSecondPause) {
    SendMessageA(hWndButton, BM_SETSTATE, TRUE, 0);
    WaitMilliseconds(125);
    SendMessageA(hWndButton, BM_SETSTATE, FALSE, 0);
    if (bSecondPause) WaitMilliseconds(125);
    PostMessageA(hWndMain, WM_COMMAND, iCommand, 0);
}

static HWND ToolButton(int iId) {
    for (int i = 0; i < 6; ++i)
        if (ToolButtons[i].id == iId) return ToolButtons[i].hwnd;
    return NULL;
}

// Bit 30 of a key's lParam: the key was already down, this is the keyboard repeating it.
#define KEY_REPEATED(lParam) (((lParam) & 0x40000000) != 0)

LRESULT WndChar(HWND, WPARAM wParam, LPARAM lParam) {
    // The music can be switched off from the first screen on. A held M switches it once.
    if ((wParam == 'M' || wParam == 'm') && !KEY_REPEATED(lParam)) MidiManager.SwitchMusic(hWndMain);
    if (iScreenState == SCREEN_PAGE) {
        switch (wParam) {
        case 'C':
        case 'c': PressButton(ToolButton(IDC_CLEAR), IDC_CLEAR, 0); break;
        case 'I':
        case 'i': PressButton(ToolButton(IDC_INFO), IDC_INFO, 0); break;
        case 'P':
        case 'p':
            if (bPrintOn) PressButton(ToolButton(IDC_PRINT), IDC_PRINT, 0);
            break;
        case 'Q':
        case 'q':
            // Locked, Q is not the child's way out: not even the button's flash.
            if (!bLockOn) PressButton(ToolButton(IDC_QUIT), IDC_QUIT, 1);
            break;
        default: break;
        }
    }
    SetFocus(hWndMain);
    return 0;
}

// Undo and redo act at once, with no animation: the page changes back in one frame.
LRESULT UndoCommand(int bRedo) {
    if (bBusy || bOperationRunning || iScreenState != SCREEN_PAGE) return 0;
    int iKind = bRedo ? RedoPageChange() : UndoPageChange();
    if (!iKind) return 0;
    QueuePageWrite(PageFileName(iPage));
    PlayWave(bRedo ? SND_REDO : SND_UNDO);
    DrawPageFrame();
    // A page given back its colours can be cleared again; a clear redone is a clear page.
    bPageClear = (bRedo && iKind == UNDO_CLEAR) ? 1 : 0;
    return 0;
}

LRESULT WndKeyDown(HWND, WPARAM wParam, LPARAM lParam) {
    const int bControl = GetKeyState(VK_CONTROL) < 0;
    const int bShift = GetKeyState(VK_SHIFT) < 0;
    if (iScreenState == SCREEN_PAGE && !bBusy && !bOperationRunning && !bControl) {
        // A switch held down is one press.
        if (IsScanning() && (wParam == VK_SPACE || wParam == VK_RETURN)) {
            if (!KEY_REPEATED(lParam)) ScanPress();
            return 0;
        }
        if (HighlightKeyDown(wParam)) return 0;
    }
    switch (wParam) {
    case VK_BACK:
        if (!bControl) return UndoCommand(0);
        break;
    case 'Z':
        if (bControl) return UndoCommand(bShift);
        break;
    case 'Y':
        if (bControl) return UndoCommand(1);
        break;
    case 'S':
        // One picture for each press, however long the keys are held.
        if (bControl && !KEY_REPEATED(lParam)) return SavePictureCommand(hWndMain);
        break;
    case VK_RETURN:
    case VK_SPACE:
        if (iScreenState != SCREEN_PAGE) PressButton(OkButton[0].hwnd, IDC_OK, 0);
        break;
    case VK_PRIOR:
    case VK_UP:
        if (iScreenState == SCREEN_PAGE) PressButton(ToolButton(IDC_UP), IDC_UP, 0);
        break;
    case VK_NEXT:
    case VK_DOWN:
        if (iScreenState == SCREEN_PAGE) PressButton(ToolButton(IDC_DOWN), IDC_DOWN, 0);
        break;
    default: break;
    }
    return 0;
}
