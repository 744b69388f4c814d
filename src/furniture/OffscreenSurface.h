// A memory bitmap in the screen's format in which a whole screen is composed before it is
// copied to the window in one piece, so the child never sees it half built.
#pragma once
#include "platform/win32.h"

class OFFSCREEN_SURFACE {
public:
    OFFSCREEN_SURFACE(HDC hdcReference, int cx, int cy);
    virtual ~OFFSCREEN_SURFACE();
    OFFSCREEN_SURFACE(const OFFSCREEN_SURFACE&) = delete;
    OFFSCREEN_SURFACE& operator=(const OFFSCREEN_SURFACE&) = delete;

    BOOL Blit(HDC hdcTarget, int x, int y);
    void Release(void);

    HDC hDC;
    HBITMAP hBitmap;
    LONG nWidth;
    LONG nHeight;
};
