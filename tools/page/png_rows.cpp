/*
 * Turns the filtered rows of a PNG into the page's colour and grey pixels while holding only a row
 * or so of the picture itself. Blocks of rows must reach take() in stream order: it undoes each
 * row's filter in place, using the row above, then adds the pixels to running sums. A plain
 * picture needs sums for one page row, written out when the next page row begins; an interlaced
 * one visits the page once a pass, so it keeps sums for the whole page until finish(). finish()
 * comes once, after the last row.
 */
#include "png_rows.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tintwellpage {
namespace {

// The weights add up to 10000 and the 5000 rounds to nearest, so white stays exactly 255.
uint8_t luma(unsigned r, unsigned g, unsigned b) {
    return uint8_t((r * 2126u + g * 7152u + b * 722u + 5000u) / 10000u);
}

// Picks the neighbour closest to a + b - c, a winning ties over b and b over c; the decoder must
// break ties this way. With a = 10, b = 20, c = 12 the distances are 8, 2 and 6, so b is taken.
uint8_t paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// The filters undone; the step a template argument for the common pixel sizes, so the loops
// are unrolled for them.
template <int Step>
void unfilterAt(uint8_t* r, const uint8_t* above, size_t n, int filter, int step = Step) {
    const size_t s = size_t(step);
    switch (filter) {
    case 1:
        // Runs left to right because r[i - s] must already be restored. The first s bytes have no
        // left neighbour, which counts as zero, so they stay as they are.
        for (size_t i = s; i < n; ++i) r[i] = uint8_t(r[i] + r[i - s]);
        break;
    case 2:
        for (size_t i = 0; i < n; ++i) r[i] = uint8_t(r[i] + above[i]);
        break;
    case 3:
        for (size_t i = 0; i < s && i < n; ++i) r[i] = uint8_t(r[i] + (above[i] >> 1));
        // The sum is formed as an int, so it keeps its ninth bit until it is halved.
        for (size_t i = s; i < n; ++i) r[i] = uint8_t(r[i] + ((r[i - s] + above[i]) >> 1));
        break;
    case 4:
        // With left and upper left both zero, paeth always yields the byte above, so the first
        // pixel needs no call.
        for (size_t i = 0; i < s && i < n; ++i) r[i] = uint8_t(r[i] + above[i]);
        for (size_t i = s; i < n; ++i) r[i] = uint8_t(r[i] + paeth(r[i - s], above[i], above[i - s]));
        break;
    default:
        break;
    }
}

// Here i counts samples, not pixels. Small samples are packed from the high bits down: at depth 2,
// sample 5 is in byte 1, shifted right by 4. Samples of 16 bits have the high byte first.
unsigned sample(const uint8_t* row, uint32_t i, int depth) {
    switch (depth) {
    case 1: return (row[i >> 3] >> (7 - (i & 7))) & 1u;
    case 2: return (row[i >> 2] >> (6 - 2 * (i & 3))) & 3u;
    case 4: return (row[i >> 1] >> (4 - 4 * (i & 1))) & 15u;
    case 8: return row[i];
    default: return unsigned(row[2 * i]) << 8 | row[2 * i + 1];
    }
}

}  // namespace

int PngFormat::channels() const {
    switch (colourType) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;
    }
}

size_t PngFormat::rowBytes(uint32_t pixels) const {
    // Rounds up to whole bytes, so 10 pixels of 1 bit take 2 bytes. The filter byte in front of a
    // row is not counted; callers add it.
    return (size_t(pixels) * size_t(channels()) * size_t(depth) + 7) / 8;
}

std::vector<PngPass> pngPasses(const PngFormat& f) {
    if (!f.interlaced) return {{0, 0, 1, 1, f.width, f.height}};
    static const uint32_t kAdam7[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                          {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::vector<PngPass> passes;
    for (const auto& a : kAdam7) {
        // Rounds up the columns left from the pass's first one; testing the width first keeps the
        // unsigned subtraction from wrapping. For a width of 5 the second pass has (5 - 4 + 7) / 8
        // = 1 column, for a width of 4 none. Empty passes stay in the list so that pass numbers
        // keep their meaning.
        const uint32_t w = f.width > a[0] ? (f.width - a[0] + a[2] - 1) / a[2] : 0;
        const uint32_t h = f.height > a[1] ? (f.height - a[1] + a[3] - 1) / a[3] : 0;
        passes.push_back({a[0], a[1], a[2], a[3], w, h});
    }
    return passes;
}

// Pixels smaller than a byte are filtered against the previous byte, hence at least 1.
int PngFormat::filterStep() const { return std::max(1, channels() * depth / 8); }

PngRowReducer::PngRowReducer(const PngFormat& format, Picture& out)
    : format_(format), out_(out), rowBytes_(format.rowBytes()), above_(rowBytes_, 0), passes_(pngPasses(format)) {
    const int fw = out.colour.width;
    // One entry more than there are columns, so that start_[c + 1] ends column c. Ten picture
    // columns on four page columns start at 0, 3, 5, 8 and end at 10.
    start_.resize(size_t(fw) + 1);
    // Picture column x falls on page column x * fw / w, as a scaled row would put it.
    for (int c = 0; c <= fw; ++c)
        start_[size_t(c)] = uint32_t(std::min<uint64_t>(format.width, (uint64_t(c) * format.width + fw - 1) / fw));
    sums_.assign(size_t(fw) * 3, 0);
    const bool direct = format.depth == 8 && (format.colourType == 6 || (format.colourType == 2 && !format.hasKey));
    // An empty rgba_ is what tells addRow() that it can read the row's bytes directly.
    if (!direct || format.interlaced) rgba_.resize(size_t(format.width) * 4);
    if (format.interlaced) {
        const int fh = out.colour.height;
        pageSums_.assign(size_t(fw) * size_t(fh) * 3, 0);
        column_.resize(format.width);
        for (int c = 0; c < fw; ++c)
            for (uint32_t x = start_[size_t(c)]; x < start_[size_t(c) + 1]; ++x) column_[x] = uint16_t(c);
        rowStart_.resize(size_t(fh) + 1);
        for (int r = 0; r <= fh; ++r)
            rowStart_[size_t(r)] =
                uint32_t(std::min<uint64_t>(format.height, (uint64_t(r) * format.height + fh - 1) / fh));
    }
}

void PngRowReducer::unfilter(uint8_t* row, const uint8_t* above, size_t n, int filter) {
    if (filter == 0) return;
    switch (format_.filterStep()) {
    case 3: unfilterAt<3>(row, above, n, filter); break;
    case 4: unfilterAt<4>(row, above, n, filter); break;
    case 1: unfilterAt<1>(row, above, n, filter); break;
    default: unfilterAt<0>(row, above, n, filter, format_.filterStep()); break;
    }
}

// Any row other than 8-bit RGB or RGBA as 8-bit RGBA: greys spread over 0-255, 16-bit samples
// cut to their high byte, the transparent key and the palette's alphas as alpha.
const uint8_t* PngRowReducer::asRgba(const uint8_t* row, uint32_t width) {
    const PngFormat& f = format_;
    uint8_t* o = rgba_.data();
    const int d = f.depth;
    // Stretches the largest sample to 255: 3 * 85 and 15 * 17.
    const unsigned greyScale = d == 1 ? 255 : d == 2 ? 85 : d == 4 ? 17 : 1;
    for (uint32_t x = 0; x < width; ++x, o += 4) {
        switch (f.colourType) {
        case 0: {
            const unsigned v = sample(row, x, d);
            o[0] = o[1] = o[2] = uint8_t(d == 16 ? v >> 8 : v * greyScale);
            // The key is compared at full depth; after the cut to 8 bits, neighbouring 16-bit
            // greys would match it too.
            o[3] = f.hasKey && v == f.key[0] ? 0 : 255;
            break;
        }
        case 2: {
            unsigned v[3];
            for (int k = 0; k < 3; ++k) v[k] = sample(row, x * 3 + uint32_t(k), d);
            for (int k = 0; k < 3; ++k) o[k] = uint8_t(d == 16 ? v[k] >> 8 : v[k]);
            o[3] = f.hasKey && v[0] == f.key[0] && v[1] == f.key[1] && v[2] == f.key[2] ? 0 : 255;
            break;
        }
        case 3:
            std::memcpy(o, &f.palette[size_t(sample(row, x, d)) * 4], 4);
            break;
        case 4:
            o[0] = o[1] = o[2] = uint8_t(sample(row, x * 2, d) >> (d == 16 ? 8 : 0));
            o[3] = uint8_t(sample(row, x * 2 + 1, d) >> (d == 16 ? 8 : 0));
            break;
        default:
            for (int k = 0; k < 4; ++k) o[k] = uint8_t(sample(row, x * 4 + uint32_t(k), d) >> (d == 16 ? 8 : 0));
            break;
        }
    }
    return rgba_.data();
}

void PngRowReducer::addRow(const uint8_t* row) {
    const int fw = out_.colour.width;
    const bool rgb = rgba_.empty() && format_.colourType == 2;
    // The column ranges adjoin and cover the whole row, so p simply runs on from one page column
    // to the next.
    const uint8_t* p = rgba_.empty() ? row : asRgba(row, format_.width);
    uint32_t* s = sums_.data();
    for (int c = 0; c < fw; ++c, s += 3) {
        const uint32_t end = start_[size_t(c) + 1];
        uint32_t r = 0, g = 0, b = 0;
        if (rgb) {
            for (uint32_t x = start_[size_t(c)]; x < end; ++x, p += 3) {
                r += p[0];
                g += p[1];
                b += p[2];
            }
        } else {
            // Transparent parts are laid on white paper.
            for (uint32_t x = start_[size_t(c)]; x < end; ++x, p += 4) {
                const unsigned a = p[3];
                if (a == 255) {
                    r += p[0];
                    g += p[1];
                    b += p[2];
                } else {
                    // Blended before summing, rounded to nearest: black at alpha 128 gives 32512 /
                    // 255 = 127, and at alpha 0 any colour gives 255.
                    r += (p[0] * a + 255 * (255 - a) + 127) / 255;
                    g += (p[1] * a + 255 * (255 - a) + 127) / 255;
                    b += (p[2] * a + 255 * (255 - a) + 127) / 255;
                }
            }
        }
        s[0] += r;
        s[1] += g;
        s[2] += b;
    }
    ++rowsIn_;
}

// Each page pixel the mean of the picture's pixels on it.
void PngRowReducer::emit() {
    const int fw = out_.colour.width;
    for (int c = 0; c < fw; ++c) {
        uint8_t* o = &out_.colour.pixels[(size_t(pageRow_) * size_t(fw) + size_t(c)) * 3];
        // Rows summed times picture columns in this page column; the division below drops the
        // fraction.
        const uint32_t n = rowsIn_ * (start_[size_t(c) + 1] - start_[size_t(c)]);
        if (n)
            for (int k = 0; k < 3; ++k) o[k] = uint8_t(sums_[size_t(c) * 3 + size_t(k)] / n);
        out_.ink.pixels[size_t(pageRow_) * size_t(fw) + size_t(c)] = luma(o[0], o[1], o[2]);
    }
    std::fill(sums_.begin(), sums_.end(), 0);
    rowsIn_ = 0;
}

// A row of one of an interlaced picture's passes: each of its pixels added to the page pixel
// it falls on, laid on white.
void PngRowReducer::addPassRow(const uint8_t* row, const PngPass& pass, uint32_t passRow) {
    const uint32_t y = pass.y0 + passRow * pass.dy;
    const int fw = out_.colour.width;
    const int fh = out_.colour.height;
    const int pageRow = int(std::min<uint64_t>(uint64_t(fh - 1), uint64_t(y) * uint64_t(fh) / format_.height));
    uint32_t* sums = &pageSums_[size_t(pageRow) * size_t(fw) * 3];
    // Shifted by the pass's first column, so pixel i of the pass is looked up at x0 + i * dx.
    const uint16_t* column = column_.data() + pass.x0;
    if (format_.depth == 8 && format_.colourType == 2 && !format_.hasKey) {
        for (uint32_t i = 0; i < pass.width; ++i, row += 3) {
            uint32_t* s = sums + size_t(column[i * pass.dx]) * 3;
            s[0] += row[0];
            s[1] += row[1];
            s[2] += row[2];
        }
        return;
    }
    // rgba_ is always allocated for interlaced pictures, so the format itself is tested here, not
    // its emptiness.
    const uint8_t* p = format_.depth == 8 && format_.colourType == 6 ? row : asRgba(row, pass.width);
    for (uint32_t i = 0; i < pass.width; ++i, p += 4) {
        uint32_t* s = sums + size_t(column[i * pass.dx]) * 3;
        const unsigned a = p[3];
        for (int k = 0; k < 3; ++k) s[k] += a == 255 ? p[k] : (p[k] * a + 255 * (255 - a) + 127) / 255;
    }
}

void PngRowReducer::take(uint8_t* rows, size_t count, size_t pass) {
    if (pass >= passes_.size()) return;
    const PngPass& p = passes_[pass];
    const size_t n = format_.rowBytes(p.width), stride = n + 1;
    if (pass != pass_) {
        // Each pass is filtered as a picture of its own: its first row has nothing above it.
        pass_ = pass;
        passRow_ = 0;
        std::fill(above_.begin(), above_.end(), 0);
    }
    const int fh = out_.colour.height;
    for (size_t i = 0; i < count && passRow_ < p.height; ++i, ++passRow_) {
        // Skips the filter byte, which is then read as row[-1].
        uint8_t* row = rows + i * stride + 1;
        // The row above is the one before in this block, or the last of the block before.
        const uint8_t* above = i == 0 ? above_.data() : row - stride;
        unfilter(row, above, n, row[-1]);
        if (format_.interlaced) {
            addPassRow(row, p, passRow_);
            continue;
        }
        // Never decreases as y_ grows, so a change means the previous page row is complete and
        // must be written before this row is added. Ten rows on four page rows split as 0-2, 3-4,
        // 5-7 and 8-9.
        const int target = int(std::min<uint64_t>(uint64_t(fh - 1), uint64_t(y_) * uint64_t(fh) / format_.height));
        if (target != pageRow_) {
            emit();
            pageRow_ = target;
        }
        addRow(row);
        ++y_;
    }
    // Kept as a copy, already unfiltered, because the caller reuses the block once this returns.
    if (count) std::memcpy(above_.data(), rows + (count - 1) * stride + 1, n);
}

void PngRowReducer::finish() {
    if (!format_.interlaced) {
        // No later row arrives to push out the last page row, so it is written here.
        if (rowsIn_) emit();
        return;
    }
    const int fw = out_.colour.width, fh = out_.colour.height;
    for (int r = 0; r < fh; ++r)
        for (int c = 0; c < fw; ++c) {
            const size_t at = size_t(r) * size_t(fw) + size_t(c);
            uint8_t* o = &out_.colour.pixels[at * 3];
            // Together the passes bring each picture pixel once, so the divisor is the full count
            // of rows times columns on this page pixel; it is right only when every pass has been
            // taken whole.
            const uint32_t n = (rowStart_[size_t(r) + 1] - rowStart_[size_t(r)]) * (start_[size_t(c) + 1] - start_[size_t(c)]);
            if (n)
                for (int k = 0; k < 3; ++k) o[k] = uint8_t(pageSums_[at * 3 + size_t(k)] / n);
            out_.ink.pixels[at] = luma(o[0], o[1], o[2]);
        }
}

}  // namespace tintwellpage
