// The print job: the dialog, the document around one page, and the busy state while it runs.
#include "print/Print.h"

#include "page/Picture.h"
#include "print/PrintModes.h"
#include "state/Commands.h"
#include "state/Diagnostics.h"
#include "state/Instance.h"
#include "state/Resources.h"
#include "state/Screen.h"

HDC ShowPrintDialog(HWND hWndOwner) {
    // Afresh every time: no device blocks, so the dialog always opens on the default printer
    // and nothing chosen for an earlier print carries over.
    PRINTDLG pd = {};
    pd.lStructSize = sizeof(PRINTDLG);
    pd.hwndOwner = hWndOwner;
    pd.hDevMode = NULL;
    pd.hDevNames = NULL;
    pd.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_HIDEPRINTTOFILE;
    pd.nFromPage = 0;
    pd.nToPage = 0;
    pd.nMinPage = 0;
    pd.nMaxPage = 0;
    pd.nCopies = 1;
    if (!PrintDlg(&pd)) return NULL;
    return pd.hDC;
}

// The window keeps painting while the job is written, but takes no input: it is disabled
// and bBusy is set.
BOOL CALLBACK AbortProc(HDC, int) {
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        // The program is ending (its window was closed meanwhile): the quit belongs to the
        // message loop, and the job is abandoned.
        if (msg.message == WM_QUIT) {
            PostQuitMessage((int)msg.wParam);
            return FALSE;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return TRUE;
}

int PrintPage(HWND hWnd) {
    bBusy = 1;
    HDC hPrinterDC = ShowPrintDialog(hWnd);
    if (!hPrinterDC) {
        bBusy = 0;
        return 1;
    }
    int xPage = GetDeviceCaps(hPrinterDC, HORZRES);
    int yPage = GetDeviceCaps(hPrinterDC, VERTRES);
    if (!(xPage || yPage)) AssertFailed("xPage || yPage", "Print", 49);

    hCurCursor = hWaitCursor;
    SetCursor(hCurCursor);
    EnableWindow(hWnd, FALSE);
    // A page-screen paint dispatched by the abort procedure must leave the window disabled.
    bOperationRunning = 1;
    SetAbortProc(hPrinterDC, AbortProc);
    // Saved as a file, the printout is named as a picture of the page is, not after the job.
    char szFileName[MAX_PATH];
    PictureName(szFileName, sizeof szFileName);
    SetPrintFileNameA(hPrinterDC, szFileName);

    DOCINFO di = {};
    di.cbSize = sizeof(DOCINFO);
    di.lpszDocName = "Tintwell: Printing";
    di.lpszOutput = NULL;
    di.lpszDatatype = NULL;
    di.fwType = 0;
    int bFailed = 0;
    if (StartDoc(hPrinterDC, &di) > 0 && StartPage(hPrinterDC) > 0) {
        if (PrintMode)
            PrintAlternate(hPrinterDC, xPage, yPage);
        else
            PrintDefault(hPrinterDC, xPage, yPage);
    } else {
        bFailed = 1;
    }
    // A page or document that could not be ended never reached the printer.
    if (EndPage(hPrinterDC) > 0) {
        if (EndDoc(hPrinterDC) <= 0) bFailed = 1;
    } else {
        AbortDoc(hPrinterDC);
        bFailed = 1;
    }

    bOperationRunning = 0;
    EnableWindow(hWnd, TRUE);
    MSG msg;
    while (PeekMessageA(&msg, hWnd, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
    while (PeekMessageA(&msg, hWnd, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
    GetCursorPos(&ptMouse);
    PostMessageA(hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(ptMouse.x, ptMouse.y));

    DeleteDC(hPrinterDC);
    bBusy = 0;
    SendMessageA(hWndMain, WM_OPERATIONENDED, 0, 0);
    return bFailed;
}
