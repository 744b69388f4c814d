// A font face at one pixel size, as text.cpp draws with it: metrics in pixels and grey
// glyph images of Unicode characters (text.cpp turns the program's 8-bit characters into
// them through the code page of the family's language). The FreeType and fontconfig
// code that makes faces lives in backend/fonts; nothing else sees those libraries.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win32.h"

namespace platform {

struct GlyphImage {
    int width = 0;   // coverage columns
    int height = 0;  // coverage rows
    int left = 0;    // from the pen position to the first column
    int top = 0;     // from the baseline up to the first row
    int advance = 0; // pen movement in whole pixels
    std::vector<uint8_t> coverage;  // width x height, 0 (none) .. 255 (full)
};

struct FontMetrics {
    int height = 0;  // ascent + descent: the cell height
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int weight = FW_NORMAL;
    int underlineOffset = 1;  // rows below the baseline where an underline starts
    int underlineThickness = 1;
    int strikeOffset = 0;     // rows above the baseline where a strike-out line starts
};

struct FontFace {
    virtual ~FontFace() = default;
    FontMetrics metrics;
    // The glyph of one character, rendered once and kept.
    virtual const GlyphImage& glyph(char32_t codePoint) = 0;
};

namespace fonts {

// The face fontconfig chooses for a logical font, at the size the font asks for: a negative
// height is the character height in pixels, a positive one the cell height, 0 a default.
// Null when no font is found at all. Faces are shared between fonts of the same request.
std::shared_ptr<FontFace> openFace(const LOGFONTA& logfont);

}  // namespace fonts
}  // namespace platform
