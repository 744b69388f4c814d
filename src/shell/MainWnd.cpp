// The main window: the intro and page screens, and where the child's commands go.
#include "shell/MainWnd.h"

#include "colouring/ControlPanel.h"
#include "colouring/DrawButton.h"
#include "colouring/Dwell.h"
#include "colouring/Input.h"
#include "colouring/Highlight.h"
#include "colouring/Scanning.h"
#include "colouring/Selection.h"
#include "furniture/DialogTemplates.h"
#include "furniture/Drawbrdr.h"
#include "furniture/IntroScreen.h"
#include "furniture/OffscreenSurface.h"
#include "furniture/SkinnedDialogs.h"
#include "music/MidiManager.h"
#include "page/PageFile.h"
#include "page/PageImage.h"
#include "page/PageList.h"
#include "page/PageWriter.h"
#include "page/Palette.h"
#include "print/Print.h"
#include "print/PrintModeFile.h"
#include "shell/CommandLine.h"
#include "shell/Lock.h"
#include "shell/PictureImport.h"
#include "shell/Startup.h"
#include "state/Diagnostics.h"
#include "state/ProgramState.h"
#include "state/Resources.h"
#include "state/Settings.h"

// Set once the Quit command has saved the page.
static int bPageSavedForClose = 0;
// A close from the desktop that came while a fill, a wipe or a print job ran: it is carried
// out when the operation has ended, never under it.
static int bCloseDeferred = 0;

static void ResetMainWndState(void) {
    bPageSavedForClose = 0;
    bCloseDeferred = 0;
}
static const int bMainWndResetKept = KeepStateReset(ResetMainWndState);

static void RemoveQueuedInput(HWND hWnd) {
    MSG msg;
    while (PeekMessageA(&msg, hWnd, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
    while (PeekMessageA(&msg, hWnd, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
}

static void PaintPageScreen(HWND hWnd, HDC hdc, const RECT* lprcPaint) {
    DestroyOkButton();
    EnableWindow(hWndMain, FALSE);
    OFFSCREEN_SURFACE Surface(hdc, 800, 600);
    DrawBorder(Surface.hDC);
    DrawPage(Surface.hDC);
    DrawHighlight(Surface.hDC);
    DrawTitle(Surface.hDC);
    DrawPictureNotice(Surface.hDC);
    Surface.Blit(hdc, 0, 0);
    // A fill or a wipe that is still running keeps the window disabled until it ends.
    if (!bOperationRunning) EnableWindow(hWndMain, TRUE);
    // Input given while the screen was built is dropped; the page-making notice coming or going
    // builds nothing, and a child's click or key meanwhile is kept.
    if (!InPictureNotice(lprcPaint)) RemoveQueuedInput(hWndMain);
    SetFocus(hWnd);
    // Refusals of pictures named at start waited for this screen to be up.
    if (PictureResultsWaiting()) PostMessageA(hWnd, WM_IMPORTPICTURES, 0, 0);
}

static LRESULT OnPaint(HWND hWnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hWnd, &ps);
    if (iScreenState == SCREEN_PAGE) PaintPageScreen(hWnd, hdc, &ps.rcPaint);
    if (iScreenState == SCREEN_UNPAINTED) {
        iScreenState = SCREEN_INTRO;
        PostMessageA(hWnd, WM_CREATEOKBUTTON, 0, 0);
    }
    if (iScreenState != SCREEN_PAGE) DrawIntroScreen(hdc);
    EndPaint(hWnd, &ps);

    if (iScreenState == SCREEN_SETUP) {
        iScreenState = SCREEN_PAGE;
        PostMessageA(hWnd, WM_CREATEPANEL, 0, 0);
        if (!LoadFirstPageFrom(FirstPageAfterIntro())) return 0;
        OutputDebugStringA("first page loaded");
        if (iPage != 0) InvalidateRect(hWndMain, NULL, FALSE);
        hCurCursor = hEditCursor;
        SetCursor(hCurCursor);
        StartScanning();
    }
    return 0;
}

static LRESULT OnCommand(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    int iId = LOWORD(wParam);
    // While scanning, a click on a colour or on Up, Down or Clear is the switch; Quit, Print
    // and Info stay the grown-up's buttons. Keys and the scan itself send no button (lParam 0).
    if (IsScanning() && lParam && iId != IDC_QUIT && iId != IDC_PRINT && iId != IDC_INFO) {
        ScanPress();
        return 0;
    }
    if (iId >= IDC_FAMILY && iId < IDC_FAMILY + 8) return SelectFamily(iId);
    if (iId >= IDC_SWATCH && iId < IDC_SWATCH + 28) return SelectSwatch(iId);
    switch (iId) {
    case IDC_QUIT:
        // Locked, Quit is not the child's way out; the grown-up's chord comes this way too.
        if (!MayLeave()) return 0;
        MidiManager.CloseMIDI();
        SavePageOrWarn(PageFileName(iPage));
        bPageSavedForClose = 1;
        PostMessageA(hWnd, WM_CLOSE, 0, 0);
        return 0;
    case IDC_PRINT:
        if (!bPrintOn) return 0;
        PrintPage(hWnd);
        SetFocus(hWnd);
        return 1;
    case IDC_CLEAR:
        return ClearCommand(hWnd);
    case IDC_INFO:
        RunDialog(hWnd, DLG_INFO, InfoDlgProc, 0);
        SetFocus(hWnd);
        return 1;
    case IDC_UP:
        if (!IsScanning()) EndHighlight();
        bPageClear = 0;  // a new page can always be cleared
        return PageUp(hWnd);
    case IDC_DOWN:
        if (!IsScanning()) EndHighlight();
        bPageClear = 0;
        return PageDown(hWnd);
    case IDC_OK:
        return LeaveIntro(hWnd);
    default:
        return DefWindowProcA(hWnd, message, wParam, lParam);
    }
}

LRESULT CALLBACK MainWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        // A family's picture dropped on the window becomes a page.
        DragAcceptFiles(hWnd, TRUE);
        return WndCreate(hWnd);
    case WM_DESTROY:
        return ShutDown(hWndMain ? hWndMain : hWnd);
    case WM_SETFOCUS:
        SetCursor(hCurCursor);
        return 0;
    case WM_KILLFOCUS:
        return 0;
    case WM_PAINT:
        return OnPaint(hWnd);
    case WM_CLOSE:
        // Closing from the desktop (Alt+F4, the window manager) is no way out while locked;
        // the session's end comes as WM_ENDSESSION and is not stopped by it.
        if (!MayLeave()) return 0;
        // Closing must not lose the child's colouring either.
        if (bOperationRunning) {
            bCloseDeferred = 1;
            return 0;
        }
        if (!bPageSavedForClose && iScreenState == SCREEN_PAGE && lpDib) {
            SavePageOrWarn(PageFileName(iPage));
            bPageSavedForClose = 1;
        }
        MidiManager.CloseMIDI();
        RunDialog(hWnd, DLG_ENDING, EndingDlgProc, 0);
        DestroyWindow(hWnd);
        return 0;
    case WM_ENDSESSION:
        // The session ends (logout, shutdown, the display gone): the process ends when this
        // returns, so the page is saved now, without a word and without the farewell.
        if (wParam) {
            MidiManager.CloseMIDI();
            StopPictureImport();
            FinishOperationAtOnce();
            if (!bPageSavedForClose && iScreenState == SCREEN_PAGE && lpDib)
                SavePage(PageFileName(iPage));
            bPageSavedForClose = 1;
        }
        return 0;
    case WM_ACTIVATEAPP:
        LogMessage("WM_ACTIVATEAPP HWnd %i", (int)(intptr_t)hWnd);
        MidiManager.ActivateApp((int)wParam, hWnd);
        return 0;
    case WM_SETCURSOR:
        SetCursor(hCurCursor);
        SetFocus(hWnd);
        return 0;
    case WM_DRAWITEM:
        return DrawButton((LPDRAWITEMSTRUCT)lParam);
    case WM_KEYDOWN:
        if (LockKeyDown(wParam)) return 0;
        return WndKeyDown(hWnd, wParam, lParam);
    case WM_CHAR:
        if (bBusy) return 0;
        return WndChar(hWnd, wParam, lParam);
    case WM_COMMAND: {
        if (bBusy) return 0;
        LRESULT lResult = OnCommand(hWnd, message, wParam, lParam);
        // A page turn or a wipe drew the page straight onto the window, over the notice.
        RedrawPictureNotice(hWnd);
        return lResult;
    }
    case WM_TIMER:
        if (wParam == TIMER_SCAN) {
            ScanStep();
            return 0;
        }
        if (wParam == TIMER_LOCK_CHORD) {
            LockChordTimer(hWnd);
            return 0;
        }
        if (wParam == TIMER_DWELL) {
            DwellTick();
            return 0;
        }
        // Pictures that came while something else ran are made pages once it has ended.
        ImportWaitingPictures(hWnd);
        // A page the writer could not keep is told between the child's doings, never under one.
        if (iScreenState == SCREEN_PAGE && !bBusy && !bOperationRunning && IsWindowEnabled(hWnd)) TellPageWriteFailures();
        return 0;
    case WM_DROPFILES:
        return QueueDroppedFiles(hWnd, (HDROP)wParam);
    case WM_COPYDATA:
        return QueueCopiedPictures(hWnd, (const COPYDATASTRUCT*)lParam) ||
               TakeCopiedOptions((const COPYDATASTRUCT*)lParam);
    case WM_IMPORTPICTURES:
        ImportWaitingPictures(hWnd);
        return 0;
    case WM_MOUSEMOVE:
        if (bBusy) return 0;
        if (GetFocus() != hWnd) SetFocus(hWnd);
        return WndMouseMove(hWnd, lParam);
    case WM_LBUTTONDOWN: {
        if (bBusy) return 0;
        LRESULT lResult = WndLButtonDown(hWnd, lParam);
        RedrawPictureNotice(hWnd);
        return lResult;
    }
    case WM_CREATEPANEL:
        return CreateControlPanel(hWnd);
    case WM_CREATEOKBUTTON:
        CreateOkButton(hWnd);
        return 0;
    case WM_OPERATIONENDED:
        RestartDwell();
        CloseIfDeferred();
        return 0;
    case WM_GIVEUP:
        ShutDown(hWnd);
        return 0;
    default:
        return DefWindowProcA(hWnd, message, wParam, lParam);
    }
}

LRESULT WndCreate(HWND) {
    BuildPalette();
    hArrowCursor = LoadCursorA(NULL, IDC_ARROW);
    hEditCursor = LoadCursorA(hInst, "EditCursor");
    hWaitCursor = LoadCursorA(NULL, IDC_WAIT);
    hCurCursor = hArrowCursor;
    hNullBrush = (HBRUSH)GetStockObject(NULL_BRUSH);
    return 0;
}

void CloseIfDeferred(void) {
    // Pictures dropped or handed over meanwhile are made pages now.
    PostMessageA(hWndMain, WM_IMPORTPICTURES, 0, 0);
    if (bCloseDeferred) {
        bCloseDeferred = 0;
        PostMessageA(hWndMain, WM_CLOSE, 0, 0);
    }
}

void DestroyOkButton(void) {
    if (OkButton[0].hwnd) {
        DestroyWindow(OkButton[0].hwnd);
        OkButton[0].hwnd = NULL;
    }
}

int LeaveIntro(HWND hWnd) {
    // Only the intro screen can be left: a second OK queued behind the first would set up the
    // page screen twice.
    if (iScreenState != SCREEN_INTRO) return 0;
    ReadPrintMode();
    EnableWindow(hWnd, FALSE);
    bBusy = 0;
    iScreenState = SCREEN_SETUP;
    InvalidateRect(hWnd, NULL, FALSE);
    return 0;
}
