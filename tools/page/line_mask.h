// A picture's or a page's line: one byte a pixel, top row first, 1 line and 0 paper, with the
// size it has. Every stage of the converter and the artwork generator's pages work on it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tintwellpage {

struct LineMask {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    LineMask() = default;
    LineMask(int w, int h, uint8_t value = 0) : width(w), height(h), pixels(size_t(w) * size_t(h), value) {}
    // A mask is made from its width and height, never from a pixel count.
    LineMask(size_t, int) = delete;
    LineMask(size_t) = delete;

    size_t size() const { return pixels.size(); }
    uint8_t& operator[](size_t i) { return pixels[i]; }
    uint8_t operator[](size_t i) const { return pixels[i]; }
    auto begin() { return pixels.begin(); }
    auto end() { return pixels.end(); }
    auto begin() const { return pixels.begin(); }
    auto end() const { return pixels.end(); }
    uint8_t* data() { return pixels.data(); }
    const uint8_t* data() const { return pixels.data(); }
    // Line at (x, y); outside the mask is paper.
    bool lineAt(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && pixels[size_t(y) * size_t(width) + size_t(x)];
    }
};

}  // namespace tintwellpage
