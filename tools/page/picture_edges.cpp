// Where a picture meets the edge of its box on the page (picture_edges.h).
#include "picture_edges.h"

#include <algorithm>
#include <cstddef>

#include "image_ops.h"
#include "labelling.h"

namespace tintwellpage {

std::vector<int> paperLabels(const LineMask& mask, int w, int h, int& count) {
    Labels areas = labelPaper(mask);
    count = areas.count();
    return std::move(areas.of);
}

std::vector<int> areaSizes(const std::vector<int>& labels, int count) {
    std::vector<int> size(size_t(count), 0);
    for (int l : labels)
        if (l >= 0) ++size[size_t(l)];
    return size;
}

// Where the picture's areas run to the edge of its box and the page goes on beyond it, a frame
// closes them at the edge, so that they do not run into each other round the picture. For a
// drawing on white paper only the stretch of an edge its coloured areas reach is framed: it is
// not cut off from the paper round it by lines across the page, and a subject that runs off its
// picture is closed.
void frameWhereLinesLeave(LineMask& mask, const RgbImage& colour, int w, int h, bool marginX, bool marginY) {
    if (!marginX && !marginY) return;
    int count = 0;
    const std::vector<int> label = paperLabels(mask, w, h, count);
    // The edges with a margin beyond them, each as its first pixel, step and length.
    struct Edge {
        int x0, y0, dx, dy, n, inX, inY;
    };
    std::vector<Edge> edges;
    if (marginY && h >= 2) edges.push_back({0, 0, 1, 0, w, 0, 1}), edges.push_back({0, h - 1, 1, 0, w, 0, -1});
    if (marginX && w >= 2) edges.push_back({0, 0, 0, 1, h, 1, 0}), edges.push_back({w - 1, 0, 0, 1, h, -1, 0});
    std::vector<int> touches(size_t(count), 0);
    for (const Edge& e : edges)
        for (int t = 0; t < e.n; ++t)
            if (const int l = label[size_t(e.y0 + t * e.dy) * w + e.x0 + t * e.dx]; l >= 0) ++touches[size_t(l)];
    // White areas are the paper the drawing is on; a line that leaves the picture across them
    // goes on to the page's edge instead (see extendLeavingLines). Only white: a pale sky is
    // part of the picture.
    std::vector<int> size(size_t(count), 0), coloured(size_t(count), 0);
    for (size_t i = 0; i < label.size(); ++i)
        if (label[i] >= 0) ++size[size_t(label[i])], coloured[size_t(label[i])] += !isPaperWhite(&colour.pixels[i * 3]);
    for (int l = 0; l < count; ++l)
        if (coloured[size_t(l)] * 2 < size[size_t(l)]) touches[size_t(l)] = 0;
    // A picture that fills its box (a photograph, a painting with its sky, a drawing in a frame
    // of its own) is framed along the whole of every side the page goes on beyond: the margin is
    // then one strip of paper that never runs into the picture, whatever meets the edge (a white
    // table, a pale sky). A drawing on white paper is framed only where its coloured areas meet
    // the edge, so that the paper round it stays the paper round the page.
    // It stands on paper when white areas meet all four sides of its box, together.
    int sidesOnWhite = 0;
    auto whiteAt = [&](int x, int y) {
        const int l = label[size_t(y) * w + x];
        return l >= 0 && coloured[size_t(l)] * 2 < size[size_t(l)];
    };
    for (int side = 0; side < 4; ++side) {
        bool white = false;
        const int n = side < 2 ? w : h;
        for (int t = 0; t < n && !white; ++t)
            white = side == 0 ? whiteAt(t, 0) : side == 1 ? whiteAt(t, h - 1) : side == 2 ? whiteAt(0, t) : whiteAt(w - 1, t);
        sidesOnWhite += white;
    }
    const bool fillsItsBox = sidesOnWhite < 4;
    if (fillsItsBox) {
        for (const Edge& e : edges)
            for (int t = 0; t < e.n; ++t)
                for (int d = 0; d < 2; ++d)
                    mask[size_t(e.y0 + t * e.dy + d * e.inY) * w + e.x0 + t * e.dx + d * e.inX] = 1;
        // The picture's own frame a few pixels inside its edge leaves a strip between the two
        // lines: that is line, not an area.
        constexpr int kBand = 6;
        const Labels areas = labelPaper(mask);
        std::vector<char> inBand(size_t(areas.count()), 1);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (const int l = areas.of[size_t(y) * w + x];
                    l >= 0 && x >= kBand && y >= kBand && x < w - kBand && y < h - kBand)
                    inBand[size_t(l)] = 0;
        for (size_t i = 0; i < mask.size(); ++i)
            if (areas.of[i] >= 0 && inBand[size_t(areas.of[i])]) mask[i] = 1;
        return;
    }
    for (const Edge& e : edges) {
        int first = -1, last = -1;
        for (int t = 0; t < e.n; ++t) {
            const int l = label[size_t(e.y0 + t * e.dy) * w + e.x0 + t * e.dx];
            if (l >= 0 && touches[size_t(l)] > 0) {
                if (first < 0) first = t;
                last = t;
            }
        }
        for (int t = first; first >= 0 && t <= last; ++t)
            for (int d = 0; d < 2; ++d) mask[size_t(e.y0 + t * e.dy + d * e.inY) * w + e.x0 + t * e.dx + d * e.inX] = 1;
    }
}

// A line that leaves the picture's box where the page goes on beyond it (a horizon, a trunk
// cut off by the picture's edge) goes on straight to the page's edge, so that the paper on its
// two sides stays apart. A line lying along the box's edge is left as it is.
void extendLeavingLines(LineMask& page, const LineMask& box, int pageW, int pageH, int boxX, int boxY, int w, int h) {
    constexpr int kCrossing = 12;  // a line crossing the edge is at most this wide along it
    int count = 0;
    const std::vector<int> label = paperLabels(box, w, h, count);
    // The area at the box's pixel t along the edge, or -1.
    auto areaAt = [&](int x0, int y0, int dx, int dy, int n, int t) {
        return t < 0 || t >= n ? -1 : label[size_t(y0 - boxY + t * dy) * w + x0 - boxX + t * dx];
    };
    // Each going on, as the page's pixels it would make line.
    std::vector<std::vector<size_t>> goings;
    // Along one edge of the box (n pixels from (x0, y0) by (dx, dy)), each short run of line
    // drawn outwards by (ox, oy) until the page ends.
    auto extend = [&](int x0, int y0, int dx, int dy, int n, int ox, int oy) {
        auto line = [&](int t) { return page[size_t(y0 + t * dy) * pageW + x0 + t * dx] != 0; };
        for (int t = 0; t < n;) {
            if (!line(t)) {
                ++t;
                continue;
            }
            int end = t;
            while (end < n && line(end)) ++end;
            // Only a line with a different area on each side parts anything: the tip of a shape
            // that touches the edge has the same paper on both.
            const int before = areaAt(x0, y0, dx, dy, n, t - 1), after = areaAt(x0, y0, dx, dy, n, end);
            bool parts = before >= 0 && after >= 0 && before != after;
            // And only a line that meets the edge head on, as a horizon does, goes on: not the
            // side of a shape that the edge cuts (its paper is the paper round the picture).
            const int mid = (t + end) / 2;
            for (int depth = 1; parts && depth <= 16; ++depth) {
                bool found = false;
                for (int side = -2 - depth / 4; side <= 2 + depth / 4 && !found; ++side) {
                    const int u = mid + side;
                    if (u < 0 || u >= n) continue;
                    const int x = x0 + u * dx - depth * ox, y = y0 + u * dy - depth * oy;
                    found = x >= boxX && y >= boxY && x < boxX + w && y < boxY + h && page[size_t(y) * pageW + x];
                }
                parts = found;
            }
            // Nor the tip of a shape (a tail, a leg, the end of a tube) that touches the box's
            // edge: a little way in, its outline opens round an area of its own, where a
            // horizon has only the paper of its two sides.
            for (int depth = 2; parts && depth <= 40; depth += 2) {
                for (int way = -1; way <= 1 && parts; way += 2) {
                    for (int u = mid, steps = 0; steps < 40 && u >= 0 && u < n; u += way, ++steps) {
                        const int x = x0 + u * dx - depth * ox, y = y0 + u * dy - depth * oy;
                        if (x < boxX || y < boxY || x >= boxX + w || y >= boxY + h) break;
                        const int l = label[size_t(y - boxY) * w + x - boxX];
                        if (l < 0) continue;
                        parts = l == before || l == after;
                        break;
                    }
                }
            }
            if (parts && end - t <= kCrossing) {
                std::vector<size_t> pixels;
                for (int u = t; u < end; ++u)
                    for (int x = x0 + u * dx + ox, y = y0 + u * dy + oy; x >= 0 && y >= 0 && x < pageW && y < pageH;
                         x += ox, y += oy)
                        pixels.push_back(size_t(y) * pageW + x);
                goings.push_back(std::move(pixels));
            }
            t = end;
        }
    };
    if (boxY > 0) extend(boxX, boxY, 1, 0, w, 0, -1);
    if (boxY + h < pageH) extend(boxX, boxY + h - 1, 1, 0, w, 0, 1);
    if (boxX > 0) extend(boxX, boxY, 0, 1, h, -1, 0);
    if (boxX + w < pageW) extend(boxX + w - 1, boxY, 0, 1, h, 1, 0);
    if (goings.empty()) return;

    // All of them drawn; then each in turn left out again where the page keeps as many large
    // areas without it (a sliver it closes off against a leaf's edge is no reason for it, nor
    // paper that meets again round the picture). A horizon's two ends part the sky from the
    // field only together, so each of them is kept.
    const LineMask without = page;
    std::vector<bool> kept(goings.size(), true);
    auto drawn = [&] {
        LineMask mask = without;
        for (size_t i = 0; i < goings.size(); ++i)
            if (kept[i])
                for (size_t p : goings[i]) mask[p] = 1;
        return mask;
    };
    auto largeAreas = [&](const LineMask& mask) {
        int n = 0;
        const std::vector<int> areaOf = paperLabels(mask, pageW, pageH, n);
        const std::vector<int> size = areaSizes(areaOf, n);
        const int large = pageW * pageH / 50;
        return int(std::count_if(size.begin(), size.end(), [&](int s) { return s >= large; }));
    };
    int largeNow = largeAreas(drawn());
    for (size_t i = 0; i < goings.size(); ++i) {
        kept[i] = false;
        const int largeWithout = largeAreas(drawn());
        if (largeWithout < largeNow) kept[i] = true;
        else largeNow = largeWithout;
    }
    page = drawn();
}

}  // namespace tintwellpage
