// Composing the intro screen off screen and putting it up in one copy.
#include "furniture/IntroScreen.h"

#include "furniture/BitmapHelpers.h"
#include "furniture/Drawbrdr.h"
#include "furniture/OffscreenSurface.h"
#include "state/Resources.h"

void DrawIntroScreen(HDC hdc)
{
    OFFSCREEN_SURFACE Surface(hdc, SCREEN_WIDTH, SCREEN_HEIGHT);
    HDC hdcTile = CreateCompatibleDC(Surface.hDC);
    HGDIOBJ hOld = NULL;

    // Tiled by copies of the 8x8 tile rather than with a pattern brush.
    if (hbmDotPattern) {
        hOld = SelectObject(hdcTile, hbmDotPattern);
        for (int y = 0; y < SCREEN_HEIGHT; y += DOT_TILE_SIZE)
            for (int x = 0; x < SCREEN_WIDTH; x += DOT_TILE_SIZE)
                BitBlt(Surface.hDC, x, y, DOT_TILE_SIZE, DOT_TILE_SIZE, hdcTile, 0, 0, SRCCOPY);
    }

    // The shadow falls 8 pixels right of and below the panel; the corner tile belongs to the
    // vertical run.
    if (hbmDotPatternShadow) {
        HGDIOBJ hPrev = SelectObject(hdcTile, hbmDotPatternShadow);
        if (!hOld)
            hOld = hPrev;
        int xShadow = INTRO_PANEL_LEFT + INTRO_PANEL_SIZE;
        int yShadow = INTRO_PANEL_TOP + INTRO_PANEL_SIZE;
        for (int y = INTRO_PANEL_TOP + DOT_TILE_SIZE; y <= yShadow; y += DOT_TILE_SIZE)
            BitBlt(Surface.hDC, xShadow, y, DOT_TILE_SIZE, DOT_TILE_SIZE, hdcTile, 0, 0, SRCCOPY);
        for (int x = INTRO_PANEL_LEFT + DOT_TILE_SIZE; x < xShadow; x += DOT_TILE_SIZE)
            BitBlt(Surface.hDC, x, yShadow, DOT_TILE_SIZE, DOT_TILE_SIZE, hdcTile, 0, 0, SRCCOPY);
    }

    DrawBitmapAt(Surface.hDC, "IntroBackGrd", INTRO_PANEL_LEFT, INTRO_PANEL_TOP);
    DrawIntroPanel(Surface.hDC, INTRO_PANEL_LEFT, INTRO_PANEL_TOP);

    Surface.Blit(hdc, 0, 0);
    if (hOld)
        SelectObject(hdcTile, hOld);
    DeleteDC(hdcTile);
    Surface.Release();
}

int DrawIntroPanel(HDC hdc, int x, int y)
{
    DrawBitmapAt(hdc, "IntroScr", x + 14, y + 14);
    DrawBitmapAt(hdc, "CopyRight", x + 19, y + 234);
    return 1;
}
