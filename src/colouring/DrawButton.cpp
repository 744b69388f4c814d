// Tools show their pressed bitmap only while held; a tab or swatch shows its selected face
// (the lower half of its bitmap) for as long as it is the current choice or has the focus.
#include "colouring/DrawButton.h"

#include "colouring/ControlPanel.h"
#include "furniture/BitmapHelpers.h"
#include "page/Palette.h"
#include "state/Commands.h"
#include "state/Settings.h"

BOOL DrawButton(const DRAWITEMSTRUCT* lpdis)
{
    int id = (int)lpdis->CtlID;
    if (id == IDC_OK)
        return DrawBitmapButton(lpdis, "OKButtonDown", "OKButtonUp");

    HBITMAP hbm = NULL;
    int ySource = 0;
    if (id >= IDC_QUIT && id <= IDC_DOWN) {
        hbm = (lpdis->itemState & ODS_SELECTED) ? hbmToolDown[id - IDC_QUIT] : hbmToolUp[id - IDC_QUIT];
    } else if (id >= IDC_FAMILY && id < IDC_FAMILY + FAMILY_COUNT) {
        if (lpdis->itemAction) {
            hbm = hbmFamily[id - IDC_FAMILY];
            if (id == IDC_FAMILY + iFamily || (lpdis->itemState & ODS_FOCUS))
                ySource = lpdis->rcItem.bottom;
        }
    } else if (id >= IDC_SWATCH && id < IDC_SWATCH + SWATCH_COUNT) {
        if (lpdis->itemAction) {
            hbm = hbmSwatch[SWATCH_COUNT * iFamily + (id - IDC_SWATCH)];
            if (id == IDC_SWATCH + iSwatch || (lpdis->itemState & ODS_FOCUS))
                ySource = lpdis->rcItem.bottom;
        }
    } else {
        return FALSE;
    }

    // A missing bitmap draws nothing, rather than whatever a bare memory DC holds.
    if (hbm) {
        HDC hdcMem = CreateCompatibleDC(lpdis->hDC);
        HGDIOBJ hOld = SelectObject(hdcMem, hbm);
        BitBlt(lpdis->hDC, lpdis->rcItem.left, lpdis->rcItem.top, lpdis->rcItem.right, lpdis->rcItem.bottom, hdcMem, 0,
               ySource, SRCCOPY);
        SelectObject(hdcMem, hOld);
        DeleteDC(hdcMem);
    }
    if ((id == IDC_PRINT && !bPrintOn) || (id == IDC_QUIT && bLockOn))
        DrawNotAvailable(lpdis->hDC, &lpdis->rcItem);
    return TRUE;
}
