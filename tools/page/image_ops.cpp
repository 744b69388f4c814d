#include "image_ops.h"

#include <algorithm>
#include <array>
#include <cmath>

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

RgbImage median3(const RgbImage& rgb) {
    const int w = rgb.width, h = rgb.height;
    RgbImage out = rgb;
    uint8_t v[9];
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x)
            for (int c = 0; c < 3; ++c) {
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) v[n++] = rgb.pixels[(size_t(y + dy) * w + x + dx) * 3 + c];
                std::nth_element(v, v + 4, v + 9);
                out.pixels[(size_t(y) * w + x) * 3 + c] = v[4];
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
    // Rows first, then columns: a square is the product of two segments.
    LineMask rows(in.size(), 0), out(in.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (in[size_t(y) * w + x])
                for (int dx = -before; dx <= after; ++dx)
                    if (x + dx >= 0 && x + dx < w) rows[size_t(y) * w + x + dx] = 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (rows[size_t(y) * w + x])
                for (int dy = -before; dy <= after; ++dy)
                    if (y + dy >= 0 && y + dy < h) out[size_t(y + dy) * w + x] = 1;
    return out;
}

LineMask erode(const LineMask& in, int w, int h, int before, int after) {
    LineMask paper(in.size());
    for (size_t i = 0; i < in.size(); ++i) paper[i] = !in[i];
    LineMask grown = dilate(paper, w, h, after, before);
    LineMask out(in.size());
    for (size_t i = 0; i < in.size(); ++i) out[i] = !grown[i];
    return out;
}


// Whether the content (x0..x1, y0..y1) reaches an edge of the picture while most of the
// picture's edge is paper: a subject drawn to its box, not one the picture's edge cuts off.
static bool touchesItsBoxHereAndThere(const RgbImage& rgb, int x0, int y0, int x1, int y1) {
    const int w = rgb.width, h = rgb.height;
    if (x0 > 0 && y0 > 0 && x1 < w - 1 && y1 < h - 1) return false;
    long border = 0, content = 0;
    auto look = [&](int x, int y) { ++border, content += isContent(&rgb.pixels[(size_t(y) * w + x) * 3]); };
    for (int x = 0; x < w; ++x) look(x, 0), look(x, h - 1);
    for (int y = 1; y + 1 < h; ++y) look(0, y), look(w - 1, y);
    return content * 4 < border;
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
