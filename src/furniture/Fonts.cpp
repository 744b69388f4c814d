// The dialog fonts, made once when the program loads and kept for its whole run.
#include "furniture/Fonts.h"

#include <new>

// -(p * 4 / 3) rounded to the nearest pixel.
const LONG FontHeights[73] = {
    0,   -1,  -3,  -4,  -5,  -7,  -8,  -9,  -11, -12, -13, -15, -16, -17, -19, -20, -21, -23, -24,
    -25, -27, -28, -29, -31, -32, -33, -35, -36, -37, -39, -40, -41, -43, -44, -45, -47, -48, -49,
    -51, -52, -53, -55, -56, -57, -59, -60, -61, -63, -64, -65, -67, -68, -69, -71, -72, -73, -75,
    -76, -77, -79, -80, -81, -83, -84, -85, -87, -88, -89, -91, -92, -93, -95, -96};

const int FontPointSizes[FONT_SIZES] = {8, 10, 11, 12, 18, 24, 36};

SIZED_FONT::SIZED_FONT(int iPointSize, LPCSTR lpszFace) : lpHeights(FontHeights), hFont(NULL) {
    // A size outside the table makes no font rather than reading past it.
    if (iPointSize < 0 || iPointSize > 72)
        return;
    hFont = CreateFontA(lpHeights[iPointSize], 0, 0, 0, 0, FALSE, FALSE, FALSE, 0, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, lpszFace);
}

SIZED_FONT::~SIZED_FONT() {
    if (hFont) {
        DeleteObject(hFont);
        hFont = NULL;
    }
}

FONT_SET::FONT_SET(LPCSTR lpszFaceName) : lpszFace(lpszFaceName) {
    for (int i = 0; i < FONT_SIZES; i++)
        pFonts[i] = new (std::nothrow) SIZED_FONT(FontPointSizes[i], lpszFace);
}

FONT_SET::~FONT_SET() {
    for (int i = 0; i < FONT_SIZES; i++) {
        delete pFonts[i];
        pFonts[i] = NULL;
    }
}

HFONT FONT_SET::GetFont(int iPointSize) const {
    for (int i = 0; i < FONT_SIZES; i++)
        if (FontPointSizes[i] == iPointSize)
            return pFonts[i] ? pFonts[i]->hFont : NULL;
    return NULL;
}

FONT_SET ArialFonts("arial");
FONT_SET ArialBoldFonts("arial bold");
