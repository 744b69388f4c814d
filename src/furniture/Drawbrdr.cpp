// The border is composed in a screen-sized bitmap of its own and put on the target in one
// copy. Its middle is left as it comes: the page is always drawn over it next.
#include "furniture/Drawbrdr.h"

#include "state/Diagnostics.h"
#include "state/Resources.h"

void DrawBorder(HDC hdc)
{
    HDC hdcCompose = CreateCompatibleDC(hdc);
    HDC hdcSource = CreateCompatibleDC(hdc);
    HBITMAP HBMSave = CreateCompatibleBitmap(hdc, SCREEN_WIDTH, SCREEN_HEIGHT);
    HGDIOBJ hOldCompose = SelectObject(hdcCompose, HBMSave);
    HGDIOBJ hOldSource = NULL;

    // Top strip over bottom strip in one bitmap; left strip beside right strip in the other.
    if (hbmTopBottomBorder) {
        hOldSource = SelectObject(hdcSource, hbmTopBottomBorder);
        BitBlt(hdcCompose, 0, 0, SCREEN_WIDTH, BORDER_SIZE, hdcSource, 0, 0, SRCCOPY);
        BitBlt(hdcCompose, 0, SCREEN_HEIGHT - BORDER_SIZE, SCREEN_WIDTH, BORDER_SIZE, hdcSource, 0, BORDER_SIZE,
               SRCCOPY);
    }
    if (hbmLeftRightBorder) {
        HGDIOBJ hPrev = SelectObject(hdcSource, hbmLeftRightBorder);
        if (!hOldSource)
            hOldSource = hPrev;
        BitBlt(hdcCompose, 0, BORDER_SIZE, BORDER_SIZE, SCREEN_HEIGHT - 2 * BORDER_SIZE, hdcSource, 0, 0, SRCCOPY);
        BitBlt(hdcCompose, SCREEN_WIDTH - BORDER_SIZE, BORDER_SIZE, BORDER_SIZE, SCREEN_HEIGHT - 2 * BORDER_SIZE,
               hdcSource, BORDER_SIZE, 0, SRCCOPY);
    }

    BitBlt(hdc, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, hdcCompose, 0, 0, SRCCOPY);

    // The start-up bitmaps are handed back before the DCs go, so they stay usable.
    if (hOldSource)
        SelectObject(hdcSource, hOldSource);
    SelectObject(hdcCompose, hOldCompose);
    DeleteDC(hdcSource);
    DeleteDC(hdcCompose);
    if (!DeleteObject(HBMSave))
        AssertFailed("DeleteObject ( HBMSave )", "Drawbrdr", 97);
}
