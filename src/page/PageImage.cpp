// The page image's buffers and the built-in palette, and drawing the page in the opening of
// the border.
#include "page/PageImage.h"

#include <cstring>

#include "page/PageFile.h"
#include "page/PaletteColors.h"
#include "state/ProgramState.h"

LPBYTE lpDib = NULL;
LPBYTE lpDibClear = NULL;
LPBYTE lpDibPrint = NULL;

PALETTEENTRY LogPalette[PALETTE_SIZE];

// The buffers are the platform's memory, gone with it when a test starts the platform afresh.
static void ResetPageImageState(void) {
    lpDib = NULL;
    lpDibClear = NULL;
    lpDibPrint = NULL;
    std::memset(LogPalette, 0, sizeof LogPalette);
}
static const int bPageImageResetKept = KeepStateReset(ResetPageImageState);

void BuildPalette(void)
{
    for (int i = 0; i < PALETTE_SIZE; i++) {
        PALETTEENTRY pe = {0, 0, 0, 0};
        if (i < PALETTE_COLOR_COUNT) {
            pe.peRed = PaletteColors[i][0];
            pe.peGreen = PaletteColors[i][1];
            pe.peBlue = PaletteColors[i][2];
        } else if (i == PALETTE_SIZE - 1) {
            pe.peRed = pe.peGreen = pe.peBlue = 255;
        }
        LogPalette[i] = pe;
    }
    CopyPaletteToPage();
}

void CopyPaletteToPage(void)
{
    // The reserved bytes stay as the file had them: a saved page keeps them byte for byte.
    for (int i = 0; i < PALETTE_SIZE; i++) {
        bmiPage.bmiColors[i].rgbRed = LogPalette[i].peRed;
        bmiPage.bmiColors[i].rgbGreen = LogPalette[i].peGreen;
        bmiPage.bmiColors[i].rgbBlue = LogPalette[i].peBlue;
    }
}

int DrawPage(HDC hdc)
{
    if (!lpDib)
        return 0;
    LONG W = bmiPage.bmiHeader.biWidth;
    LONG H = bmiPage.bmiHeader.biHeight;
    // Before the first page is loaded the header is empty; LoadPage never commits anything else
    // that does not fit the buffer, but the check keeps a bad header from reading past it.
    if (!IsDrawablePage(&bmiPage.bmiHeader))
        return 0;
    // A page smaller than the opening leaves the rest of it paper, not the page shown before.
    if (W < PAGE_WIDTH || H < PAGE_HEIGHT) {
        RECT rc = {PAGE_LEFT, PAGE_TOP, PAGE_LEFT + PAGE_WIDTH, PAGE_TOP + PAGE_HEIGHT};
        RGBQUAD rgbPaper = bmiPage.bmiColors[PIXEL_BLANK];
        HBRUSH hbrPaper = CreateSolidBrush(RGB(rgbPaper.rgbRed, rgbPaper.rgbGreen, rgbPaper.rgbBlue));
        FillRect(hdc, &rc, hbrPaper);
        DeleteObject(hbrPaper);
    }
    StretchDIBits(hdc, PAGE_LEFT, PAGE_TOP, W, H, 0, 0, W, H, lpDib, (const BITMAPINFO*)&bmiPage, DIB_RGB_COLORS,
                  SRCCOPY);
    return 1;
}
