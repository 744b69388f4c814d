#include "image_ops.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "labelling.h"
#include "line_ends.h"

namespace tintwellpage {

LabImage toLab(const RgbImage& rgb) {
    static const std::array<float, 256> linear = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) {
            double c = i / 255.0;
            t[size_t(i)] = float(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return t;
    }();
    // The cube root from a table, interpolated: exact to 1e-4 in L, at a fraction of cbrt's cost.
    static const std::array<float, 4097> root = [] {
        std::array<float, 4097> t{};
        for (size_t i = 0; i < t.size(); ++i) t[i] = float(std::cbrt(double(i) / 4096.0));
        return t;
    }();
    auto f = [](float t) {
        if (t <= 0.008856f) return 7.787f * t + 16.0f / 116.0f;
        const float at = std::min(t, 1.0f) * 4096.0f;
        const size_t i = std::min<size_t>(size_t(at), 4095);
        return root[i] + (root[i + 1] - root[i]) * (at - float(i));
    };
    LabImage lab{rgb.width, rgb.height, std::vector<float>(rgb.pixels.size())};
    for (size_t i = 0; i < rgb.pixels.size(); i += 3) {
        const float r = linear[rgb.pixels[i]], g = linear[rgb.pixels[i + 1]], b = linear[rgb.pixels[i + 2]];
        const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
        const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
        const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
        const float fx = f(x), fy = f(y), fz = f(z);
        lab.pixels[i] = 116 * fy - 16;
        lab.pixels[i + 1] = 500 * (fx - fy);
        lab.pixels[i + 2] = 200 * (fy - fz);
    }
    return lab;
}

namespace {

// The median of nine by a fixed network of compare-and-swap steps, in registers: no branches, a
// fraction of what a general selection costs on every pixel of the picture.
inline uint8_t medianOf9(uint8_t p0, uint8_t p1, uint8_t p2, uint8_t p3, uint8_t p4, uint8_t p5, uint8_t p6,
                         uint8_t p7, uint8_t p8) {
#define TW_SORT2(a, b)                     \
    {                                      \
        const uint8_t lo = std::min(a, b); \
        b = std::max(a, b);                \
        a = lo;                            \
    }
    TW_SORT2(p1, p2) TW_SORT2(p4, p5) TW_SORT2(p7, p8) TW_SORT2(p0, p1) TW_SORT2(p3, p4) TW_SORT2(p6, p7)
    TW_SORT2(p1, p2) TW_SORT2(p4, p5) TW_SORT2(p7, p8) TW_SORT2(p0, p3) TW_SORT2(p5, p8) TW_SORT2(p4, p7)
    TW_SORT2(p3, p6) TW_SORT2(p1, p4) TW_SORT2(p2, p5) TW_SORT2(p4, p7) TW_SORT2(p4, p2) TW_SORT2(p6, p4)
    TW_SORT2(p4, p2)
#undef TW_SORT2
    return p4;
}

}  // namespace

RgbImage median3(const RgbImage& rgb) {
    const int w = rgb.width, h = rgb.height;
    RgbImage out = rgb;
    const size_t row = size_t(w) * 3;
    for (int y = 1; y + 1 < h; ++y) {
        const uint8_t* up = &rgb.pixels[size_t(y - 1) * row];
        const uint8_t* mid = up + row;
        const uint8_t* down = mid + row;
        uint8_t* to = &out.pixels[size_t(y) * row];
        for (size_t i = 3; i + 3 < row; ++i)
            to[i] = medianOf9(up[i - 3], up[i], up[i + 3], mid[i - 3], mid[i], mid[i + 3], down[i - 3], down[i],
                              down[i + 3]);
    }
    return out;
}

namespace {

// One box pass of radius r along rows (step 3 floats) or columns, the edge repeated.
void boxPass(std::vector<float>& data, int w, int h, int r, bool alongRows) {
    const int n = alongRows ? w : h, lines = alongRows ? h : w;
    const size_t step = alongRows ? 3 : size_t(w) * 3;
    std::vector<float> line(size_t(n) * 3);
    for (int l = 0; l < lines; ++l) {
        const size_t base = alongRows ? size_t(l) * w * 3 : size_t(l) * 3;
        for (int c = 0; c < 3; ++c) {
            auto at = [&](int i) { return data[base + size_t(std::clamp(i, 0, n - 1)) * step + c]; };
            float sum = 0;
            for (int i = -r; i <= r; ++i) sum += at(i);
            for (int i = 0; i < n; ++i) {
                line[size_t(i) * 3 + c] = sum / float(2 * r + 1);
                sum += at(i + r + 1) - at(i - r);
            }
        }
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 3; ++c) data[base + size_t(i) * step + c] = line[size_t(i) * 3 + c];
    }
}

}  // namespace

LabImage blur(const LabImage& lab, int radius) {
    LabImage out = lab;
    if (radius <= 0) return out;
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(out.pixels, out.width, out.height, radius, true);
        boxPass(out.pixels, out.width, out.height, radius, false);
    }
    return out;
}

LineMask dilate(const LineMask& in, int w, int h, int before, int after) {
    // Rows first, then columns: a square is the product of two segments. A pixel is set when
    // the nearest set pixel at or after 'after' before it lies within the segment, found from
    // the far end of each line in one pass whatever the segment's length.
    LineMask rows(w, h), out(w, h);
    const int span = before + after;
    auto line = [span, after](const LineMask& from, LineMask& to, size_t first, size_t step, int n) {
        int next = 1 << 30;  // the nearest set pixel at or after i
        std::vector<int> nearest(static_cast<size_t>(n));
        for (int i = n - 1; i >= 0; --i) {
            if (from[first + size_t(i) * step]) next = i;
            nearest[size_t(i)] = next;
        }
        for (int x = 0; x < n; ++x) {
            const int start = std::max(0, x - after);
            to[first + size_t(x) * step] = nearest[size_t(start)] <= x - after + span;
        }
    };
    for (int y = 0; y < h; ++y) line(in, rows, size_t(y) * w, 1, w);
    for (int x = 0; x < w; ++x) line(rows, out, size_t(x), size_t(w), h);
    return out;
}

LineMask erode(const LineMask& in, int w, int h, int before, int after) {
    LineMask paper(w, h);
    for (size_t i = 0; i < in.size(); ++i) paper[i] = !in[i];
    LineMask grown = dilate(paper, w, h, after, before);
    LineMask out(w, h);
    for (size_t i = 0; i < in.size(); ++i) out[i] = !grown[i];
    return out;
}

std::vector<int> paperDistance(const LineMask& mask, int w, int h) {
    std::vector<int> d(mask.size());
    for (size_t i = 0; i < mask.size(); ++i) d[i] = mask[i] ? 1 << 20 : 0;
    auto at = [&](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h ? 0 : d[size_t(y) * w + x]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int& v = d[size_t(y) * w + x];
            if (v) v = std::min({v, at(x - 1, y) + 3, at(x, y - 1) + 3, at(x - 1, y - 1) + 4, at(x + 1, y - 1) + 4});
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            int& v = d[size_t(y) * w + x];
            if (v) v = std::min({v, at(x + 1, y) + 3, at(x, y + 1) + 3, at(x + 1, y + 1) + 4, at(x - 1, y + 1) + 4});
        }
    return d;
}

LineMask thinStrokes(const GreyImage& ink, int radius, int contrast) {
    const int w = ink.width, h = ink.height;
    // The lightest, then the darkest, of each square of 2 * radius + 1: a closing, which fills
    // in what is too thin for the square and keeps every wider shape as it was.
    auto pass = [&](const std::vector<uint8_t>& in, bool lightest, bool alongRows) {
        std::vector<uint8_t> out(in.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t v = in[size_t(y) * w + x];
                for (int k = -radius; k <= radius; ++k) {
                    const int xx = alongRows ? std::clamp(x + k, 0, w - 1) : x;
                    const int yy = alongRows ? y : std::clamp(y + k, 0, h - 1);
                    const uint8_t u = in[size_t(yy) * w + xx];
                    v = lightest ? std::max(v, u) : std::min(v, u);
                }
                out[size_t(y) * w + x] = v;
            }
        return out;
    };
    const std::vector<uint8_t> closed =
        pass(pass(pass(pass(ink.pixels, true, true), true, false), false, true), false, false);
    LineMask mask(w, h);
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = closed[i] - ink.pixels[i] >= contrast;
    return mask;
}

// A shape of ink under this many pixels, touching no other line, is left solid.
constexpr int kSmallShapePixels = 1200;

// 1 on each pixel of an 8-connected piece of line under 'below' pixels.
static std::vector<uint8_t> smallInkShapes(const LineMask& mask, int below) {
    const Labels pieces = labelLine(mask);
    std::vector<uint8_t> small(mask.size(), 0);
    for (size_t i = 0; i < mask.size(); ++i) small[i] = pieces.of[i] >= 0 && pieces.size[size_t(pieces.of[i])] < below;
    return small;
}

void thinThickLines(LineMask& mask, int w, int h, int depth, bool keepSmallShapes) {
    const std::vector<int> d = paperDistance(mask, w, h);
    // The thick parts: every pixel inside a disc that fits in the line round a pixel at least
    // 'depth' from the paper (the disc's radius that pixel's distance).
    std::vector<int> cover(mask.size(), 0);
    bool any = false;
    for (size_t i = 0; i < mask.size(); ++i)
        if (d[i] >= 3 * depth) cover[i] = d[i], any = true;
    if (!any) return;
    auto at = [&](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h ? 0 : cover[size_t(y) * w + x]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int& v = cover[size_t(y) * w + x];
            v = std::max({v, at(x - 1, y) - 3, at(x, y - 1) - 3, at(x - 1, y - 1) - 4, at(x + 1, y - 1) - 4});
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            int& v = cover[size_t(y) * w + x];
            v = std::max({v, at(x + 1, y) - 3, at(x, y + 1) - 3, at(x + 1, y + 1) - 4, at(x - 1, y + 1) - 4});
        }
    // Not the last few pixels before the edge of the page: a stroke that runs off the page
    // keeps its width there, so that its thinned middle still reaches the edge (thinning would
    // peel its end back from the edge, opening a gap).
    // Nor a small shape of ink standing on its own (a card's pip, an eye, a dot on a domino):
    // solid, it is what the picture shows; thinned, a club would be a cross.
    const std::vector<uint8_t> small =
        keepSmallShapes ? smallInkShapes(mask, kSmallShapePixels) : std::vector<uint8_t>(mask.size(), 0);
    std::vector<size_t> zone;
    const int keep = depth + 1;
    for (int y = keep; y < h - keep; ++y)
        for (int x = keep; x < w - keep; ++x)
            if (const size_t i = size_t(y) * w + x; mask[i] && cover[i] > 0 && !small[i]) zone.push_back(i);
    // Thinning of the thick parts only; the line round the thick parts stays as it is, so a thin stroke that runs into a clump still
    // reaches what is left of it.
    thinWithin(mask, zone);
    // Thinned, the round end of a broad stroke forks into whiskers as long as the stroke was wide.
    LineMask thick(w, h);
    int widest = 0;  // in thirds of a pixel, half the broadest stroke
    for (size_t i : zone) thick[i] = 1, widest = std::max(widest, d[i]);
    pruneWhiskers(mask, 2 * widest / 3 + 2, &thick);
    drawMiddlesWithPen(mask, zone, d);
}

void drawMiddlesWithPen(LineMask& mask, const std::vector<size_t>& zone, const std::vector<int>& before) {
    const int w = mask.width, h = mask.height;
    // What is left of the thinned parts, a pixel wide, grown to a 3 x 3 pen: its diagonal steps
    // become sides, so that a fill (which goes only up, down, left and right) cannot slip
    // through them.
    LineMask middle(w, h);
    for (size_t i : zone) middle[i] = mask[i];
    const LineMask pen = dilate(middle, w, h, 1, 1);
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = mask[i] || pen[i];
    // The pen can close a pocket between the middle line and the line round the thick part:
    // paper that is all inside what was line is no area, and is line again.
    const Labels areas = labelPaper(mask);
    std::vector<char> wasPaper(size_t(areas.count()), 0);
    for (size_t i = 0; i < mask.size(); ++i)
        if (areas.of[i] >= 0 && before[i] == 0) wasPaper[size_t(areas.of[i])] = 1;
    for (size_t i = 0; i < mask.size(); ++i)
        if (areas.of[i] >= 0 && !wasPaper[size_t(areas.of[i])]) mask[i] = 1;
}

// Whether three quarters of the picture's edge or more is paper.
static bool edgeMostlyPaper(const RgbImage& rgb) {
    const int w = rgb.width, h = rgb.height;
    if (w < 2 || h < 2) return true;
    long border = 0, content = 0;
    auto look = [&](int x, int y) { ++border, content += isContent(&rgb.pixels[(size_t(y) * w + x) * 3]); };
    for (int x = 0; x < w; ++x) look(x, 0), look(x, h - 1);
    for (int y = 1; y + 1 < h; ++y) look(0, y), look(w - 1, y);
    return content * 4 < border;
}

// Whether the content (x0..x1, y0..y1) reaches an edge of the picture while most of the
// picture's edge is paper: a subject drawn to its box, not one the picture's edge cuts off.
static bool touchesItsBoxHereAndThere(const RgbImage& rgb, int x0, int y0, int x1, int y1) {
    const int w = rgb.width, h = rgb.height;
    return (x0 == 0 || y0 == 0 || x1 == w - 1 || y1 == h - 1) && edgeMostlyPaper(rgb);
}

ContentCrop contentCrop(const RgbImage& rgb, int pageW, int pageH) {
    const int w = rgb.width, h = rgb.height;
    std::vector<int> rows(size_t(h), 0), cols(size_t(w), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (isContent(&rgb.pixels[(size_t(y) * w + x) * 3])) ++rows[size_t(y)], ++cols[size_t(x)];
    // A stray pixel or two in a line (a JPEG's noise on white) is no content.
    auto span = [](const std::vector<int>& counts, int& first, int& last) {
        first = -1;
        for (int i = 0; i < int(counts.size()); ++i)
            if (counts[size_t(i)] >= 2) {
                if (first < 0) first = i;
                last = i;
            }
        return first >= 0;
    };
    ContentCrop crop;
    int x0, x1, y0, y1;
    if (!span(cols, x0, x1) || !span(rows, y0, y1)) return crop;
    const int margin = std::max(pageW, pageH) / 30;
    const int cw = x1 - x0 + 1, ch = y1 - y0 + 1;
    const double scale = std::min(double(pageW - 2 * margin) / cw, double(pageH - 2 * margin) / ch);
    // Enlarged by less than a tenth, the page would only lose its margin; unless the drawing
    // touches the edge of its picture only here and there, as clip art drawn to its own box does
    // (an ear at the top, feet at the bottom): on the page as it is, it would cut the paper round
    // it in two. It is drawn a little smaller instead, with the page's margin round it.
    if (scale < 1.1 && !touchesItsBoxHereAndThere(rgb, x0, y0, x1, y1)) return crop;
    // The margin is paper of the picture's own where it has it, so that only what reached the
    // picture's edge reaches the edge of what is cut.
    const int pad = int(std::ceil(margin / scale));
    x0 = std::max(0, x0 - pad), y0 = std::max(0, y0 - pad);
    x1 = std::min(w - 1, x1 + pad), y1 = std::min(h - 1, y1 + pad);
    const double fit = std::min(double(pageW) / (x1 - x0 + 1), double(pageH) / (y1 - y0 + 1));
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1, std::min(scale, fit), true};
}

}  // namespace tintwellpage
