/*
 * Cleans up a line mask and packs it into a bitmap file held in memory. fillSpecks changes the
 * mask in place, so it has to run before encodePage, which only reads it. Both index the mask as
 * width * height bytes, row by row from the top, and keep no state between calls.
 */
#include "page_writer.h"

#include <cstddef>

namespace artwork::page {

int fillSpecks(std::vector<uint8_t>& mask, int width, int height, int minArea, int minSquare) {
    const size_t n = size_t(width) * height;
    // Summed line counts, so "is this square all paper" is four look-ups.
    std::vector<int> sum(size_t(width + 1) * (height + 1), 0);
    // Each entry counts the line pixels above and to the left of it. The extra row and column of
    // zeros spare the look-ups any special case at the edges.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            sum[size_t(y + 1) * (width + 1) + x + 1] = mask[size_t(y) * width + x] + sum[size_t(y) * (width + 1) + x + 1] +
                                                      sum[size_t(y + 1) * (width + 1) + x] - sum[size_t(y) * (width + 1) + x];
    // An all-paper square is connected, so it belongs wholly to the area of its top-left pixel.
    // Testing that corner for each pixel of an area is therefore enough.
    auto clearSquareAt = [&](int x, int y) {  // square with top-left (x, y)
        if (x + minSquare > width || y + minSquare > height) return false;
        int s = sum[size_t(y + minSquare) * (width + 1) + x + minSquare] - sum[size_t(y) * (width + 1) + x + minSquare] -
                sum[size_t(y + minSquare) * (width + 1) + x] + sum[size_t(y) * (width + 1) + x];
        return s == 0;
    };

    std::vector<uint8_t> seen(n, 0);
    std::vector<size_t> area;
    int filled = 0;
    for (size_t start = 0; start < n; ++start) {
        if (mask[start] || seen[start]) continue;
        // The program fills up, down, left and right only, so areas are 4-connected.
        area.assign(1, start);
        seen[start] = 1;
        bool hittable = false;
        // The list is also the queue and grows while it is walked, hence the index and the copied
        // p: push_back may move the elements.
        for (size_t i = 0; i < area.size(); ++i) {
            size_t p = area[i];
            int x = int(p % size_t(width)), y = int(p / size_t(width));
            if (!hittable && clearSquareAt(x, y)) hittable = true;
            auto visit = [&](size_t q) {
                if (!mask[q] && !seen[q]) {
                    seen[q] = 1;
                    area.push_back(q);
                }
            };
            // The x and y checks also stop a step left or right from wrapping into the
            // neighbouring row.
            if (y > 0) visit(p - size_t(width));
            if (y + 1 < height) visit(p + size_t(width));
            if (x > 0) visit(p - 1);
            if (x + 1 < width) visit(p + 1);
        }
        // With limits of 120 and 7, an area of 119 pixels is filled, and so is a long strip 6
        // wide.
        if (int(area.size()) < minArea || !hittable) {
            for (size_t p : area) mask[p] = 1;
            ++filled;
        }
    }
    return filled;
}

namespace {
void put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
}  // namespace

std::vector<uint8_t> encodePage(const std::vector<uint8_t>& mask, int width, int height) {
    // Rounds each row up to whole 32-bit words: width 32 takes 4 bytes, width 33 takes 8.
    const uint32_t rowBytes = uint32_t((width + 31) / 32 * 4);
    const uint32_t imageBytes = rowBytes * uint32_t(height);
    const uint32_t offBits = 14 + 40 + 2 * 4;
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
        // The buffer starts zeroed, so only paper needs writing: x = 10 sets bit 0x20 of byte 1.
        for (int x = 0; x < width; ++x)
            if (!mask[size_t(y) * width + x]) out[x / 8] |= uint8_t(0x80 >> (x % 8));
    }
    return f;
}

}  // namespace artwork::page
