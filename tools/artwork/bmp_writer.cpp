/*
 * Turns canvases into the bytes of Windows bitmap, icon and cursor files, and reduces pictures to
 * a common colour table. For 8-bit output medianCut builds the palette, which applyPalette and
 * encodeBmp8 then both search through Palette::nearest, so the recoloured canvas and the file
 * agree. The encoders append to one byte vector: headers first, with sizes worked out beforehand,
 * then the rows from the bottom up. Each function that reads a canvas calls its flush before the
 * first pixel.
 */
#include "bmp_writer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

namespace artwork {
namespace {

// Low byte first, as these formats want; bits above the sixteenth are dropped.
void put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
void put32(std::vector<uint8_t>& v, uint32_t x) {
    put16(v, x & 0xFFFF);
    put16(v, x >> 16);
}

// BITMAPINFOHEADER
void infoHeader(std::vector<uint8_t>& v, int w, int h, int bits, uint32_t imageBytes, uint32_t colors) {
    put32(v, 40);
    put32(v, uint32_t(w));
    // A positive height means the bottom row comes first, which is the order the encoders write.
    put32(v, uint32_t(h));
    put16(v, 1);
    put16(v, uint32_t(bits));
    put32(v, 0);
    put32(v, imageBytes);
    // These last four fields, 16 bytes, must stay at the end, because encodeIconFile cuts them off
    // by length.
    put32(v, 2835);  // 72 dpi
    put32(v, 2835);
    put32(v, colors);
    put32(v, 0);
}

// BITMAPFILEHEADER
void fileHeader(std::vector<uint8_t>& v, uint32_t fileSize, uint32_t offBits) {
    v.push_back('B');
    v.push_back('M');
    put32(v, fileSize);
    put32(v, 0);
    put32(v, offBits);
}

uint32_t opaqueRgb(uint32_t argb) {
    // Pictures for bitmap files are opaque; should a pixel carry alpha, flatten it on black
    // (which premultiplication already did).
    return argb & 0xFFFFFF;
}

// One distinct colour and the number of pixels that have it.
struct Entry {
    uint32_t rgb;
    uint32_t count;
};

// Channel 0 is red, 1 green, 2 blue: channel 1 of 0x123456 is 0x34.
int channel(uint32_t rgb, int c) { return (rgb >> (16 - 8 * c)) & 255; }

}  // namespace

// Tries every entry; on a tie the lower index wins. An empty palette also gives 0, so a caller
// that looks up the colour needs at least one entry.
int Palette::nearest(uint32_t rgb) const {
    int best = 0;
    long bestD = -1;
    int r = channel(rgb, 0), g = channel(rgb, 1), b = channel(rgb, 2);
    for (size_t i = 0; i < colors.size(); ++i) {
        int dr = r - channel(colors[i], 0), dg = g - channel(colors[i], 1), db = b - channel(colors[i], 2);
        // Weighted like the eye: green counts most, blue least.
        long d = 3L * dr * dr + 4L * dg * dg + 2L * db * db;
        if (bestD < 0 || d < bestD) {
            bestD = d;
            best = int(i);
        }
    }
    return best;
}

Palette medianCut(const std::vector<const Canvas*>& pictures, int maxColors) {
    // An ordered map, so the entries start out sorted by colour whatever the order of the
    // pictures.
    std::map<uint32_t, uint32_t> histogram;
    for (const Canvas* p : pictures) {
        p->flush();
        for (int y = 0; y < p->height(); ++y)
            for (int x = 0; x < p->width(); ++x) ++histogram[opaqueRgb(p->pixel(x, y))];
    }
    std::vector<Entry> entries;
    for (auto [rgb, count] : histogram) entries.push_back({rgb, count});

    struct Box {
        size_t begin, end;  // range of entries
    };
    std::vector<Box> boxes{{0, entries.size()}};
    // Returns the widest weighted channel range in a box and sets the axis to that channel, with
    // the weights nearest uses: a red range of 40 gives 120, a green one of 35 gives 140, so green
    // is cut.
    auto spread = [&](const Box& b, int& axis) {
        int best = -1;
        for (int c = 0; c < 3; ++c) {
            int lo = 255, hi = 0;
            for (size_t i = b.begin; i < b.end; ++i) {
                lo = std::min(lo, channel(entries[i].rgb, c));
                hi = std::max(hi, channel(entries[i].rgb, c));
            }
            int weight = c == 1 ? 4 : (c == 0 ? 3 : 2);
            if ((hi - lo) * weight > best) {
                best = (hi - lo) * weight;
                axis = c;
            }
        }
        return best;
    };
    while (int(boxes.size()) < maxColors) {
        // Split the box with the largest spread times pixel count.
        int pick = -1, axis = 0;
        double score = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].end - boxes[i].begin < 2) continue;
            int a = 0;
            double pixels = 0;
            for (size_t k = boxes[i].begin; k < boxes[i].end; ++k) pixels += entries[k].count;
            // The root keeps large plain areas from taking all the cuts: a spread of 100 over 400
            // pixels scores 2000, the same as 400 over 25.
            double s = spread(boxes[i], a) * std::sqrt(pixels);
            if (s > score) {
                score = s;
                pick = int(i);
                axis = a;
            }
        }
        // Every box is down to one colour, so pictures with no more than maxColors colours keep
        // them exactly.
        if (pick < 0) break;
        Box b = boxes[size_t(pick)];
        // Only this box's range is reordered, so the other boxes' ranges stay valid.
        std::stable_sort(entries.begin() + long(b.begin), entries.begin() + long(b.end),
                         [&](const Entry& x, const Entry& y) {
                             int cx = channel(x.rgb, axis), cy = channel(y.rgb, axis);
                             return cx != cy ? cx < cy : x.rgb < y.rgb;
                         });
        double total = 0;
        for (size_t k = b.begin; k < b.end; ++k) total += entries[k].count;
        double acc = 0;
        size_t mid = b.begin + 1;
        // Cuts where half the pixels are reached, but stops before the last entry so that neither
        // part is empty: counts 1, 1, 10 are cut after the second.
        for (size_t k = b.begin; k < b.end - 1; ++k) {
            acc += entries[k].count;
            mid = k + 1;
            if (acc >= total / 2) break;
        }
        boxes[size_t(pick)] = {b.begin, mid};
        boxes.push_back({mid, b.end});
    }
    Palette palette;
    for (const Box& b : boxes) {
        // Each box becomes its mean colour, weighted by pixels: red 10 on three pixels and 20 on
        // one gives 12.5, rounded to 13.
        double r = 0, g = 0, bl = 0, n = 0;
        for (size_t k = b.begin; k < b.end; ++k) {
            double c = entries[k].count;
            r += channel(entries[k].rgb, 0) * c;
            g += channel(entries[k].rgb, 1) * c;
            bl += channel(entries[k].rgb, 2) * c;
            n += c;
        }
        uint32_t rgb = (uint32_t(r / n + 0.5) << 16) | (uint32_t(g / n + 0.5) << 8) | uint32_t(bl / n + 0.5);
        palette.colors.push_back(rgb);
    }
    // Two boxes can average to the same colour. unique only drops neighbours, so the sort must
    // come first; the palette may end up smaller than maxColors.
    std::sort(palette.colors.begin(), palette.colors.end());
    palette.colors.erase(std::unique(palette.colors.begin(), palette.colors.end()), palette.colors.end());
    return palette;
}

void applyPalette(Canvas& picture, const Palette& palette) {
    // nearest depends on the colour alone, so one search per distinct colour is enough.
    std::unordered_map<uint32_t, uint32_t> cache;
    picture.flush();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            uint32_t rgb = opaqueRgb(picture.pixel(x, y));
            auto it = cache.find(rgb);
            if (it == cache.end()) it = cache.emplace(rgb, palette.colors[size_t(palette.nearest(rgb))]).first;
            picture.setPixel(x, y, 0xFF000000U | it->second);
        }
    picture.dirty();
}

std::vector<uint8_t> encodeBmp24(const Canvas& picture) {
    int w = picture.width(), h = picture.height();
    // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and are stored as 16.
    uint32_t stride = uint32_t((w * 3 + 3) & ~3);
    uint32_t imageBytes = stride * uint32_t(h);
    std::vector<uint8_t> v;
    // The pixels start after 14 bytes of file header and 40 of info header.
    fileHeader(v, 54 + imageBytes, 54);
    infoHeader(v, w, h, 24, imageBytes, 0);
    picture.flush();
    for (int y = h - 1; y >= 0; --y) {
        size_t start = v.size();
        for (int x = 0; x < w; ++x) {
            uint32_t p = opaqueRgb(picture.pixel(x, y));
            // The file holds blue, green, red.
            v.push_back(uint8_t(p));
            v.push_back(uint8_t(p >> 8));
            v.push_back(uint8_t(p >> 16));
        }
        while (v.size() - start < stride) v.push_back(0);
    }
    return v;
}

std::vector<uint8_t> encodeBmp8(const Canvas& picture, const Palette& palette) {
    int w = picture.width(), h = picture.height();
    uint32_t stride = uint32_t((w + 3) & ~3);
    uint32_t imageBytes = stride * uint32_t(h);
    std::vector<uint8_t> v;
    fileHeader(v, 54 + 1024 + imageBytes, 54 + 1024);
    infoHeader(v, w, h, 8, imageBytes, 256);
    // All 256 entries of 4 bytes are written, the unused ones black, because the offset above
    // counts on 1024 bytes.
    for (size_t i = 0; i < 256; ++i) {
        uint32_t c = i < palette.colors.size() ? palette.colors[i] : 0;
        v.push_back(uint8_t(c));
        v.push_back(uint8_t(c >> 8));
        v.push_back(uint8_t(c >> 16));
        v.push_back(0);
    }
    std::unordered_map<uint32_t, uint8_t> cache;
    picture.flush();
    for (int y = h - 1; y >= 0; --y) {
        size_t start = v.size();
        for (int x = 0; x < w; ++x) {
            uint32_t rgb = opaqueRgb(picture.pixel(x, y));
            auto it = cache.find(rgb);
            // The index must fit one byte, so the palette may hold at most 256 colours.
            if (it == cache.end()) it = cache.emplace(rgb, uint8_t(palette.nearest(rgb))).first;
            v.push_back(it->second);
        }
        while (v.size() - start < stride) v.push_back(0);
    }
    return v;
}

namespace {

// ICONDIR + one ICONDIRENTRY + the image: BITMAPINFOHEADER with twice the height (XOR image
// and AND mask), BGRA rows bottom-up, then the 1-bit mask rows padded to 4 bytes.
std::vector<uint8_t> encodeIconFile(const Canvas& picture, uint16_t type, uint16_t f1, uint16_t f2) {
    int w = picture.width(), h = picture.height();
    // One bit per pixel in whole 32-bit units: 32 pixels take 4 bytes, 33 take 8.
    uint32_t maskStride = uint32_t(((w + 31) / 32) * 4);
    uint32_t imageBytes = uint32_t(w * h * 4) + maskStride * uint32_t(h);
    std::vector<uint8_t> v;
    put16(v, 0);
    put16(v, type);
    put16(v, 1);
    // The size fields are one byte each; 256 is stored as 0, which the format reads as 256.
    v.push_back(uint8_t(w));
    v.push_back(uint8_t(h));
    v.push_back(0);  // no colour count: true colour
    v.push_back(0);
    put16(v, f1);  // icon: planes; cursor: hot spot x
    put16(v, f2);  // icon: bits per pixel; cursor: hot spot y
    // The length counts the info header and both images; the offset is the 6-byte directory plus
    // its one 16-byte entry.
    put32(v, 40 + imageBytes);
    put32(v, 22);
    infoHeader(v, w, h * 2, 32, imageBytes, 0);
    v.resize(v.size() - 16);  // the resolution and colour fields of an icon image are zero
    for (int i = 0; i < 16; ++i) v.push_back(0);
    picture.flush();
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            uint32_t p = picture.pixel(x, y);
            uint32_t a = p >> 24;
            // Canvas colours are premultiplied, icon colours are not, so divide by alpha with
            // rounding: 64 at alpha 128 becomes 128. Alpha 0 gives 0 and avoids a division by
            // zero.
            auto un = [&](uint32_t c) { return a ? uint8_t(std::min<uint32_t>(255, (c * 255 + a / 2) / a)) : uint8_t(0); };
            v.push_back(un(p & 255));
            v.push_back(un((p >> 8) & 255));
            v.push_back(un((p >> 16) & 255));
            v.push_back(uint8_t(a));
        }
    for (int y = h - 1; y >= 0; --y) {
        std::vector<uint8_t> row(maskStride, 0);
        // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. A set bit means
        // transparent.
        for (int x = 0; x < w; ++x)
            if ((picture.pixel(x, y) >> 24) < 128) row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        v.insert(v.end(), row.begin(), row.end());
    }
    return v;
}

}  // namespace

std::vector<uint8_t> encodeIcon(const Canvas& picture) { return encodeIconFile(picture, 1, 1, 32); }

// The hot spot counts from the top left, so it is not flipped although the rows are stored
// bottom-up.
std::vector<uint8_t> encodeCursor(const Canvas& picture, int hotX, int hotY) {
    return encodeIconFile(picture, 2, uint16_t(hotX), uint16_t(hotY));
}

}  // namespace artwork
