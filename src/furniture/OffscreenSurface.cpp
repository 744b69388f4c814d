// The off-screen surface: a compatible DC with a bitmap of the screen's format selected in.
#include "furniture/OffscreenSurface.h"

OFFSCREEN_SURFACE::OFFSCREEN_SURFACE(HDC hdcReference, int cx, int cy)
    : hDC(CreateCompatibleDC(hdcReference)),
      hBitmap(CreateCompatibleBitmap(hdcReference, cx, cy)),
      nWidth(cx),
      nHeight(cy)
{
    if (hDC && hBitmap)
        SelectObject(hDC, hBitmap);
}

OFFSCREEN_SURFACE::~OFFSCREEN_SURFACE()
{
    Release();
}

BOOL OFFSCREEN_SURFACE::Blit(HDC hdcTarget, int x, int y)
{
    return BitBlt(hdcTarget, x, y, nWidth, nHeight, hDC, 0, 0, SRCCOPY);
}

void OFFSCREEN_SURFACE::Release(void)
{
    // The DC goes first: deleting it lets go of the bitmap, which can then be deleted.
    if (hDC) {
        DeleteDC(hDC);
        hDC = NULL;
    }
    if (hBitmap) {
        DeleteObject(hBitmap);
        hBitmap = NULL;
    }
}
