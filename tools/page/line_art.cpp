#include "line_art.h"

#include <algorithm>
#include <cstddef>

#include "page_writer.h"

namespace tintwellpage {
namespace {

// Grows the line by the square [-before, after] x [-before, after] around each line pixel.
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

// Keeps a line pixel only where the whole square around it is line. The page's edge counts as
// line, so closing never pulls a line away from the edge.
LineMask erode(const LineMask& in, int w, int h, int before, int after) {
    LineMask paper(in.size());
    for (size_t i = 0; i < in.size(); ++i) paper[i] = !in[i];
    LineMask grown = dilate(paper, w, h, after, before);
    LineMask out(in.size());
    for (size_t i = 0; i < in.size(); ++i) out[i] = !grown[i];
    return out;
}

// The 4-connected group of pixels equal to mask[start], from start; marks them seen.
void group(const LineMask& mask, int w, int h, size_t start, std::vector<uint8_t>& seen, std::vector<size_t>& out) {
    const uint8_t value = mask[start];
    out.assign(1, start);
    seen[start] = 1;
    for (size_t i = 0; i < out.size(); ++i) {
        size_t p = out[i];
        int x = int(p % size_t(w)), y = int(p / size_t(w));
        auto visit = [&](size_t q) {
            if (mask[q] == value && !seen[q]) {
                seen[q] = 1;
                out.push_back(q);
            }
        };
        if (y > 0) visit(p - size_t(w));
        if (y + 1 < h) visit(p + size_t(w));
        if (x > 0) visit(p - 1);
        if (x + 1 < w) visit(p + 1);
    }
}

// Each group of line pixels smaller than 'below' becomes paper.
void removeDust(LineMask& mask, int w, int h, int below) {
    std::vector<uint8_t> seen(mask.size(), 0);
    std::vector<size_t> pixels;
    for (size_t start = 0; start < mask.size(); ++start) {
        if (!mask[start] || seen[start]) continue;
        group(mask, w, h, start, seen, pixels);
        if (int(pixels.size()) < below)
            for (size_t p : pixels) mask[p] = 0;
    }
}

}  // namespace

int otsuThreshold(const GreyImage& image) {
    long long histogram[256] = {};
    for (uint8_t v : image.pixels) ++histogram[v];
    const double total = double(image.pixels.size());
    double sumAll = 0;
    for (int i = 0; i < 256; ++i) sumAll += double(i) * double(histogram[i]);
    double sumDark = 0, countDark = 0, bestVariance = -1;
    int best = -1;
    for (int t = 0; t < 255; ++t) {
        countDark += double(histogram[t]);
        sumDark += double(t) * double(histogram[t]);
        double countLight = total - countDark;
        if (countDark == 0 || countLight == 0) continue;
        double meanDark = sumDark / countDark, meanLight = (sumAll - sumDark) / countLight;
        double variance = countDark * countLight * (meanDark - meanLight) * (meanDark - meanLight);
        if (variance > bestVariance) {
            bestVariance = variance;
            best = t;
        }
    }
    return best;
}

LineMask makeLineArt(const GreyImage& image, const CleanUp& s) {
    const int w = image.width, h = image.height;
    const int threshold = otsuThreshold(image);
    LineMask mask(image.pixels.size(), 0);
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = image.pixels[i] <= threshold;

    // Dust first, before it is thickened into blobs.
    removeDust(mask, w, h, s.minDust);
    // A line one pixel wide grows to minLineWidth: right and down, so nothing shifts by more
    // than a pixel.
    if (s.minLineWidth > 1) mask = dilate(mask, w, h, 0, s.minLineWidth - 1);
    // Closing: grow by half the gap on each side, then shrink back; a gap of closeGap pixels
    // fills and stays filled.
    if (s.closeGap > 0) {
        int r = (s.closeGap + 1) / 2;
        mask = erode(dilate(mask, w, h, r, r), w, h, r, r);
    }
    artwork::page::fillSpecks(mask, w, h, s.minArea, s.minSquare);
    return mask;
}

Areas countAreas(const LineMask& mask, int w, int h) {
    Areas a;
    std::vector<uint8_t> seen(mask.size(), 0);
    std::vector<size_t> pixels;
    for (size_t start = 0; start < mask.size(); ++start) {
        if (mask[start] || seen[start]) continue;
        group(mask, w, h, start, seen, pixels);
        ++a.count;
        a.paper += int(pixels.size());
        a.largest = std::max(a.largest, int(pixels.size()));
    }
    return a;
}

}  // namespace tintwellpage
