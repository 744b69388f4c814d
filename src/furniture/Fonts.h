// The fonts of the dialog text: one font per point size, in sets by face.
#pragma once
#include "platform/win32.h"

#define FONT_SIZES 7

// Character heights in pixels at 96 dots per inch, by point size 0-72 (negative: the
// character height, not the cell height).
extern const LONG FontHeights[73];
extern const int FontPointSizes[FONT_SIZES];

class SIZED_FONT {
public:
    SIZED_FONT(int iPointSize, LPCSTR lpszFace);
    virtual ~SIZED_FONT();

    const LONG* lpHeights;
    HFONT hFont;
};

class FONT_SET {
public:
    explicit FONT_SET(LPCSTR lpszFace);
    ~FONT_SET();
    // The font of one of FontPointSizes, or null for another size or a font that failed.
    HFONT GetFont(int iPointSize) const;

    LPCSTR lpszFace;
    SIZED_FONT* pFonts[FONT_SIZES];
};

extern FONT_SET ArialFonts;
extern FONT_SET ArialBoldFonts;
