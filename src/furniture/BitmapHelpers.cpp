// Drawing bitmap resources and bitmap buttons, and the short waits of a pressed button.
#include "furniture/BitmapHelpers.h"

#include "state/Instance.h"

static void DrawBitmapHandle(HDC hdc, HBITMAP hbm, int x, int y)
{
    BITMAP bm;
    if (!hbm || !GetObjectA(hbm, sizeof bm, &bm))
        return;
    HDC hdcBitmap = CreateCompatibleDC(hdc);
    HGDIOBJ hOld = SelectObject(hdcBitmap, hbm);
    BitBlt(hdc, x, y, bm.bmWidth, bm.bmHeight, hdcBitmap, 0, 0, SRCCOPY);
    SelectObject(hdcBitmap, hOld);
    DeleteDC(hdcBitmap);
}

int DrawBitmapAt(HDC hdc, LPCSTR lpszName, int x, int y)
{
    HBITMAP hbm = LoadBitmapA(hInst, lpszName);
    if (hbm) {
        DrawBitmapHandle(hdc, hbm, x, y);
        DeleteObject(hbm);
    }
    return 1;
}

int DrawBitmapButton(const DRAWITEMSTRUCT* lpdis, LPCSTR lpszDown, LPCSTR lpszUp)
{
    DrawBitmapAt(lpdis->hDC, (lpdis->itemState & ODS_SELECTED) ? lpszDown : lpszUp, 0, 0);
    return 0;
}

// The classic look of a button that is not available: its face seen through a veil of every
// second pixel in the colour of the frame's light wood, so it reads as there but asleep.
#define NOT_AVAILABLE_VEIL RGB(0xE8, 0xE0, 0xD0)

void DrawNotAvailable(HDC hdc, const RECT* lprc)
{
    for (int y = lprc->top; y < lprc->bottom; y++)
        for (int x = lprc->left + ((y - lprc->top) & 1); x < lprc->right; x += 2)
            SetPixel(hdc, x, y, NOT_AVAILABLE_VEIL);
}

void WaitMilliseconds(DWORD dwMilliseconds)
{
    // Unsigned, as the tick count is: when the end wraps past 2^32 the wait ends at once.
    DWORD dwEnd = GetTickCount() + dwMilliseconds;
    while (GetTickCount() < dwEnd)
        Sleep(1);
}

void SetPaletteDibHeader(BITMAPINFOHEADER* lpHeader, int w, int h, int nColours) {
    *lpHeader = BITMAPINFOHEADER{};
    lpHeader->biSize = sizeof(BITMAPINFOHEADER);
    lpHeader->biWidth = w;
    lpHeader->biHeight = h;
    lpHeader->biPlanes = 1;
    lpHeader->biBitCount = 8;
    lpHeader->biClrUsed = (DWORD)nColours;
}
