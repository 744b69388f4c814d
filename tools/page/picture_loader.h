// Pictures in the formats families have (PNG, JPEG and the other raster formats gdk-pixbuf
// reads, SVG through librsvg), read from a regular file only and at about the size they will
// have on the page: a JPEG is decoded reduced, an SVG drawn at twice that size and
// reduced keeping its darkest strokes. Transparent parts become white paper.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "line_art.h"

namespace tintwellpage {

// Three bytes per pixel, red green blue, top row first.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// The picture fitted into the page keeping its proportions: 'colour' and 'ink' are the size
// of the picture's box, which sits at (boxX, boxY) on the page. 'ink' is the grey of the
// picture where thin dark strokes count at their darkest.
struct Picture {
    RgbImage colour;
    GreyImage ink;
    int boxX = 0, boxY = 0;
    bool drawn = false;  // from a vector drawing (SVG)
};

enum class LoadResult { Ok, Unreadable, TooLarge };

// Pictures whose pixels would need more than this are refused before they are decoded.
constexpr long long kMaxPicturePixels = 100LL * 1000 * 1000;
constexpr long long kMaxPictureBytes = 256LL * 1024 * 1024;

// The picture at 'path' fitted into pageWidth x pageHeight; on failure a one-line reason.
// maxPixels is lowered only by the fuzz target, whose runs must stay short.
LoadResult loadPicture(const std::string& path, int pageWidth, int pageHeight, Picture& out, std::string& error,
                       long long maxPixels = kMaxPicturePixels);

// The reason given for a picture of w x h over the limit.
std::string tooLargeText(long long w, long long h, long long maxPixels);

}  // namespace tintwellpage
