/*
 * Turns a one-byte-per-pixel line mask into a complete page file image in memory, writing header
 * fields at fixed byte offsets through two little-endian helpers.
 */
#include "page_writer.h"

#include <cstddef>

namespace artwork::page {

namespace {
void put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
}  // namespace

// The mask must hold at least width * height bytes, row by row from the top; its size is not
// checked.
std::vector<uint8_t> encodePage(const std::vector<uint8_t>& mask, int width, int height) {
    // Rounds up to whole 32-bit words: 660 pixels give 691 / 32 = 21 words, so 84 bytes.
    const uint32_t rowBytes = uint32_t((width + 31) / 32 * 4);
    const uint32_t imageBytes = rowBytes * uint32_t(height);
    const uint32_t offBits = 14 + 40 + 2 * 4;
    // Zero filling makes every pixel line and leaves padding clear, so the loop below only sets
    // paper bits.
    std::vector<uint8_t> f(offBits + imageBytes, 0);
    f[0] = 'T';
    f[1] = '4';
    put32(f, 2, uint32_t(f.size()));
    put32(f, 10, offBits);
    put32(f, 14, 40);
    put32(f, 18, uint32_t(width));
    put32(f, 22, uint32_t(height));  // positive: bottom row first
    put16(f, 26, 1);
    put16(f, 28, 1);
    put32(f, 30, 0);
    put32(f, 34, imageBytes);
    put32(f, 38, 2835);  // 72 dpi
    put32(f, 42, 2835);
    put32(f, 46, 2);
    put32(f, 50, 2);
    // Colour 0 black for line, colour 1 white for paper (blue, green, red, reserved).
    f[58] = f[59] = f[60] = 255;
    for (int row = 0; row < height; ++row) {
        const int y = height - 1 - row;
        uint8_t* out = f.data() + offBits + size_t(row) * rowBytes;
        for (int x = 0; x < width; ++x)
            if (!mask[size_t(y) * width + x]) out[x / 8] |= uint8_t(0x80 >> (x % 8));
    }
    return f;
}

}  // namespace artwork::page
