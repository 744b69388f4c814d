// The rows of a PNG's image data as they come out of the inflater: unfiltered, read as colours
// whatever the PNG's colour type and depth, and averaged into the page pixels they fall on.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "picture_loader.h"

namespace tintwellpage {

struct PngFormat {
    uint32_t width = 0, height = 0;
    int depth = 8;       // bits a sample: 1, 2, 4, 8 or 16
    bool interlaced = false;  // rows in the seven passes of Adam7
    int colourType = 2;  // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    std::array<uint8_t, 256 * 4> palette{};  // RGBA; entries the file leaves out are opaque black
    bool hasKey = false;                     // grey or RGB: one sample value is transparent
    uint16_t key[3] = {0, 0, 0};

    int channels() const;
    // Bytes of a row of so many pixels, its filter byte not counted.
    size_t rowBytes(uint32_t pixels) const;
    size_t rowBytes() const { return rowBytes(width); }
    // The distance back to the same byte of the pixel before, which the filters use.
    int filterStep() const;
};

// One pass of the picture's rows: every dx-th pixel from x0 of every dy-th row from y0.
struct PngPass {
    uint32_t x0, y0, dx, dy;
    uint32_t width, height;  // its pixels a row and its rows; a pass of none has no data
};

// The passes the rows come in: the whole picture once, or Adam7's seven.
std::vector<PngPass> pngPasses(const PngFormat& format);

class PngRowReducer {
public:
    // 'out' has its colour and ink images sized already: the picture's box on the page.
    PngRowReducer(const PngFormat& format, Picture& out);

    // 'count' rows of pass 'pass' in order, each a filter byte then the pass's row bytes;
    // unfiltered in place. The filter bytes are known to be 0 to 4.
    void take(uint8_t* rows, size_t count, size_t pass = 0);
    // The last page row, once every row was taken.
    void finish();

private:
    void unfilter(uint8_t* row, const uint8_t* above, size_t n, int filter);
    const uint8_t* asRgba(const uint8_t* row, uint32_t width);
    void addRow(const uint8_t* row);
    void addPassRow(const uint8_t* row, const PngPass& pass, uint32_t passRow);
    void emit();

    PngFormat format_;
    Picture& out_;
    size_t rowBytes_;
    std::vector<uint8_t> above_;   // the row before, unfiltered
    std::vector<uint8_t> rgba_;    // a row as 8-bit RGBA, for the colour types read that way
    std::vector<uint32_t> start_;  // the first picture column of each page column, and the end
    std::vector<uint32_t> sums_;   // three a page column, for the page row being made
    uint32_t y_ = 0;               // the next row of the picture
    int pageRow_ = 0;
    uint32_t rowsIn_ = 0;          // rows of the picture in the page row so far
    // Interlaced: the passes, sums for every page pixel at once (a pass's rows fall all over the
    // page), the page column of each picture column, and the first picture row of each page row.
    std::vector<PngPass> passes_;
    size_t pass_ = SIZE_MAX;
    uint32_t passRow_ = 0;
    std::vector<uint32_t> pageSums_;
    std::vector<uint16_t> column_;
    std::vector<uint32_t> rowStart_;
};

}  // namespace tintwellpage
