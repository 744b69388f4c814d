// The files the furniture is delivered in: Windows bitmaps (24-bit, and 8-bit with a colour
// table), and the one-image icon and cursor files. Every encoder writes the same bytes for the
// same picture.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "draw_helpers.h"

namespace artwork {

// A colour table of up to 256 entries, 0xRRGGBB.
struct Palette {
    std::vector<uint32_t> colors;
    int nearest(uint32_t rgb) const;
};

// Median cut over the opaque pixels of the canvases (a colour that covers many pixels weighs
// more), at most maxColors entries. Ties are broken by colour value, never by memory order.
Palette medianCut(const std::vector<const Canvas*>& pictures, int maxColors);
// Replaces every pixel by its nearest palette colour, so the canvas shows exactly what the
// 8-bit file will hold.
void applyPalette(Canvas& picture, const Palette& palette);

std::vector<uint8_t> encodeBmp24(const Canvas& picture);
std::vector<uint8_t> encodeBmp8(const Canvas& picture, const Palette& palette);
// One 32x32 32-bit image with its AND mask (set where alpha is below half).
std::vector<uint8_t> encodeIcon(const Canvas& picture);
std::vector<uint8_t> encodeCursor(const Canvas& picture, int hotX, int hotY);

}  // namespace artwork
