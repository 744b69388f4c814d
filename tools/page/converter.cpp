#include "converter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "image_ops.h"
#include "page_writer.h"
#include "regions.h"
#include "segment.h"

namespace tintwellpage {
namespace {

// A child's fingertip on the page, at detail 5; half as much at 9, twice at 1.
int minAreaFor(int detail) {
    return int(std::lround(400.0 * std::pow(2.0, (5 - detail) / 4.0)));
}

// What the converter measures of a picture to tell its kind and whether a page can come of it.
struct Measures {
    double colourful = 0;  // share of pixels with a clear colour
    double twoTone = 0;    // share of grey pixels that are paper-light or ink-dark
    double flat = 0;       // share of pixels that are the same as their neighbours
    double fewColours = 0; // share of pixels in the 16 commonest colours (5 bits a channel)
    double edges = 0;      // share of pixels with a strong change of colour 2 pixels away
};

Measures measure(const Picture& picture) {
    Measures m;
    const LabImage lab = toLab(picture.colour);
    const int w = lab.width, h = lab.height;
    const size_t n = size_t(w) * h;
    std::vector<int> bins(32768, 0);
    size_t colourful = 0, twoTone = 0, flat = 0, edges = 0, sampled = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * w + x;
            const float l = lab.pixels[i * 3], chroma = std::hypot(lab.pixels[i * 3 + 1], lab.pixels[i * 3 + 2]);
            if (chroma > 15) ++colourful;
            else if (l > 80 || l < 35) ++twoTone;
            if (x + 2 < w && y + 2 < h) {
                ++sampled;
                const uint8_t* c = &picture.colour.pixels[i * 3];
                const uint8_t* right = c + 3;
                const uint8_t* down = c + size_t(w) * 3;
                int most = 0;
                for (int k = 0; k < 3; ++k)
                    most = std::max({most, std::abs(c[k] - right[k]), std::abs(c[k] - down[k])});
                flat += most <= 3;
                ++bins[size_t(c[0] >> 3) << 10 | size_t(c[1] >> 3) << 5 | size_t(c[2] >> 3)];
                if (labDistance2(&lab.pixels[i * 3], &lab.pixels[(i + 2) * 3]) > 400 ||
                    labDistance2(&lab.pixels[i * 3], &lab.pixels[(i + 2 * size_t(w)) * 3]) > 400)
                    ++edges;
            }
        }
    std::partial_sort(bins.begin(), bins.begin() + 16, bins.end(), std::greater<int>());
    size_t common = 0;
    for (int i = 0; i < 16; ++i) common += size_t(bins[size_t(i)]);
    m.colourful = double(colourful) / double(n);
    m.twoTone = double(twoTone) / double(n);
    m.flat = sampled ? double(flat) / double(sampled) : 1;
    m.fewColours = sampled ? double(common) / double(sampled) : 1;
    m.edges = sampled ? double(edges) / double(sampled) : 0;
    if (std::getenv("TINTWELL_PAGE_MEASURES"))
        std::fprintf(stderr, "colourful %.3f two-tone %.3f flat %.3f few-colours %.3f edges %.3f\n", m.colourful,
                     m.twoTone, m.flat, m.fewColours, m.edges);
    return m;
}

// Line art is grey and two-toned (paper and ink, little between); colour art is mostly flat
// patches of a few colours; anything else is taken for a photograph.
Kind chooseKind(const Picture& picture, const Measures& m) {
    if (m.colourful < 0.04 && m.twoTone > 0.88) return Kind::Line;
    if (picture.drawn || (m.flat > 0.6 && m.fewColours > 0.75)) return Kind::Colour;
    return Kind::Photo;
}

// Solid dark shapes become outlined areas: what lies more than 4 pixels inside the line is
// paper again, where the shape is wide enough for an area (a thick stroke stays a stroke).
void hollowBlobs(LineMask& mask, int w, int h) {
    // On paper 8 pixels wider each way, so that the picture's edge is no part of a shape.
    constexpr int pad = 8;
    const int pw = w + 2 * pad, ph = h + 2 * pad;
    LineMask padded(size_t(pw) * ph, 0);
    for (int y = 0; y < h; ++y)
        std::copy(mask.begin() + std::ptrdiff_t(y) * w, mask.begin() + std::ptrdiff_t(y + 1) * w,
                  padded.begin() + std::ptrdiff_t(y + pad) * pw + pad);
    const LineMask deep = dilate(erode(padded, pw, ph, 7, 7), pw, ph, 3, 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (deep[size_t(y + pad) * pw + x + pad]) mask[size_t(y) * w + x] = 0;
}

// Each 4-connected area of paper in the mask numbered from 0 (count of them), line -1.
std::vector<int> paperLabels(const LineMask& mask, int w, int h, int& count) {
    std::vector<int> label(mask.size(), -1);
    std::vector<size_t> todo;
    count = 0;
    for (size_t start = 0; start < mask.size(); ++start) {
        if (mask[start] || label[start] >= 0) continue;
        label[start] = count;
        todo.assign(1, start);
        while (!todo.empty()) {
            const size_t p = todo.back();
            todo.pop_back();
            const int x = int(p % size_t(w)), y = int(p / size_t(w));
            auto visit = [&](size_t q) {
                if (!mask[q] && label[q] < 0) label[q] = count, todo.push_back(q);
            };
            if (x > 0) visit(p - 1);
            if (x + 1 < w) visit(p + 1);
            if (y > 0) visit(p - size_t(w));
            if (y + 1 < h) visit(p + size_t(w));
        }
        ++count;
    }
    return label;
}

// Where the picture's areas run to the edge of its box and the page goes on beyond it, a frame
// closes them at the edge, so that they do not run into each other round the picture. Only the
// stretch of an edge the areas reach is framed, and not for the paper the drawing stands on
// (the area that meets the edges most): a drawing on white paper is not cut off from the paper
// round it by lines across the page, and a subject that runs off its picture is closed.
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
    // goes on to the page's edge instead (see extendLeavingLines).
    std::vector<int> size(size_t(count), 0), coloured(size_t(count), 0);
    for (size_t i = 0; i < label.size(); ++i)
        if (label[i] >= 0) ++size[size_t(label[i])], coloured[size_t(label[i])] += isContent(&colour.pixels[i * 3]);
    for (int l = 0; l < count; ++l)
        if (coloured[size_t(l)] * 2 < size[size_t(l)]) touches[size_t(l)] = 0;
    // A picture whose corners are white stands on white paper, and every coloured area that
    // meets its edge is framed: a card's cream face filling the picture to its rounded corners
    // is no paper, even where the corners' white specks were joined to it. Only a picture with
    // no white paper (a scan on grey, a photograph) stands on the area meeting the edges most.
    int whiteCorners = 0;
    for (const auto& [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
        whiteCorners += !isContent(&colour.pixels[(size_t(y) * w + x) * 3]);
    const int paper =
        whiteCorners >= 2 || count == 0 ? -1 : int(std::max_element(touches.begin(), touches.end()) - touches.begin());
    for (const Edge& e : edges) {
        int first = -1, last = -1;
        for (int t = 0; t < e.n; ++t) {
            const int l = label[size_t(e.y0 + t * e.dy) * w + e.x0 + t * e.dx];
            if (l >= 0 && l != paper && touches[size_t(l)] > 0) {
                if (first < 0) first = t;
                last = t;
            }
        }
        for (int t = first; first >= 0 && t <= last; ++t)
            for (int d = 0; d < 2; ++d) mask[size_t(e.y0 + t * e.dy + d * e.inY) * w + e.x0 + t * e.dx + d * e.inX] = 1;
    }
}

// A subject smaller than its picture (a drawing in the middle of a wide white canvas) is cut
// to its content, with a margin, and enlarged to fill the page: the child gets areas the size
// of a fingertip and more, not a small drawing lost on the paper (and one that touches its box
// here and there is made a little smaller, so the paper goes round it). A drawing is cut so already
// when it is drawn, sharp; this enlarges what a raster picture has.
void cropToContent(Picture& p, int pageW, int pageH) {
    const int w = p.colour.width, h = p.colour.height;
    if (p.drawn) return;
    const ContentCrop crop = contentCrop(p.colour, pageW, pageH);
    if (!crop.cut) return;
    const int x0 = crop.x, y0 = crop.y;
    const double scale = crop.scale;
    const int nw = std::clamp(int(std::lround(crop.width * scale)), 1, pageW);
    const int nh = std::clamp(int(std::lround(crop.height * scale)), 1, pageH);
    Picture out;
    out.drawn = p.drawn;
    out.colour = {nw, nh, std::vector<uint8_t>(size_t(nw) * nh * 3)};
    out.ink = {nw, nh, std::vector<uint8_t>(size_t(nw) * nh)};
    out.boxX = (pageW - nw) / 2;
    out.boxY = (pageH - nh) / 2;
    for (int y = 0; y < nh; ++y) {
        const double sy = std::clamp(y0 + (y + 0.5) / scale - 0.5, 0.0, double(h - 1));
        const int ya = int(sy), yb = std::min(ya + 1, h - 1);
        const double fy = sy - ya;
        for (int x = 0; x < nw; ++x) {
            const double sx = std::clamp(x0 + (x + 0.5) / scale - 0.5, 0.0, double(w - 1));
            const int xa = int(sx), xb = std::min(xa + 1, w - 1);
            const double fx = sx - xa;
            auto mix = [&](const uint8_t* px, int channels, int c) {
                auto at = [&](int xx, int yy) { return double(px[(size_t(yy) * w + xx) * channels + c]); };
                const double v = (at(xa, ya) * (1 - fx) + at(xb, ya) * fx) * (1 - fy) +
                                 (at(xa, yb) * (1 - fx) + at(xb, yb) * fx) * fy;
                return uint8_t(std::lround(v));
            };
            for (int c = 0; c < 3; ++c)
                out.colour.pixels[(size_t(y) * nw + x) * 3 + c] = mix(p.colour.pixels.data(), 3, c);
            out.ink.pixels[size_t(y) * nw + x] = mix(p.ink.pixels.data(), 1, 0);
        }
    }
    p = std::move(out);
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
        std::vector<int> size(size_t(n), 0);
        for (int l : areaOf)
            if (l >= 0) ++size[size_t(l)];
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

LineMask placeOnPage(const LineMask& box, const Picture& picture, int pageW, int pageH) {
    LineMask page(size_t(pageW) * pageH, 0);
    const int w = picture.ink.width, h = picture.ink.height;
    for (int y = 0; y < h; ++y)
        std::copy(box.begin() + std::ptrdiff_t(y) * w, box.begin() + std::ptrdiff_t(y + 1) * w,
                  page.begin() + std::ptrdiff_t(y + picture.boxY) * pageW + picture.boxX);
    return page;
}

// How many areas are under 'below' pixels.
int tinyAreas(const LineMask& mask, int w, int h, int below) {
    std::vector<uint8_t> seen(mask.size(), 0);
    std::vector<size_t> todo;
    int tiny = 0;
    for (size_t start = 0; start < mask.size(); ++start) {
        if (mask[start] || seen[start]) continue;
        size_t size = 0;
        todo.assign(1, start);
        seen[start] = 1;
        while (!todo.empty()) {
            const size_t p = todo.back();
            todo.pop_back();
            ++size;
            const int x = int(p % size_t(w)), y = int(p / size_t(w));
            auto visit = [&](size_t q) {
                if (!mask[q] && !seen[q]) {
                    seen[q] = 1;
                    todo.push_back(q);
                }
            };
            if (x > 0) visit(p - 1);
            if (x + 1 < w) visit(p + 1);
            if (y > 0) visit(p - size_t(w));
            if (y + 1 < h) visit(p + size_t(w));
        }
        tiny += int(size) < below;
    }
    return tiny;
}

// The page's last steps: areas under 'smallest' pixels filled, and solid line (a shape of ink,
// a clump of detail whose specks were filled) outlined where it is wide enough to hold an area
// and thinned to a line where it is not.
LineMask finish(LineMask mask, int pageW, int pageH, int smallest) {
    artwork::page::fillSpecks(mask, pageW, pageH, smallest, 3);
    hollowBlobs(mask, pageW, pageH);
    artwork::page::fillSpecks(mask, pageW, pageH, smallest, 3);
    thinThickLines(mask, pageW, pageH, 4);
    return mask;
}

// Whether the largest area of the page holds much of the picture's content (what is not white
// paper in it): then a line of colour art has a gap and the subject runs into its background. The paper round
// a slim subject (a trombone, a pencil) is most of the page with none of it.
bool largestAreaTakesTheSubject(const LineMask& mask, const Picture& picture, int pageW, int pageH) {
    int count = 0;
    const std::vector<int> label = paperLabels(mask, pageW, pageH, count);
    if (count == 0) return false;
    std::vector<int> size(size_t(count), 0);
    for (int l : label)
        if (l >= 0) ++size[size_t(l)];
    const int largest = int(std::max_element(size.begin(), size.end()) - size.begin());
    const int w = picture.colour.width, h = picture.colour.height;
    long content = 0, inLargest = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!isContent(&picture.colour.pixels[(size_t(y) * w + x) * 3])) continue;
            ++content;
            inLargest += label[size_t(y + picture.boxY) * pageW + x + picture.boxX] == largest;
        }
    return inLargest * 4 > content;
}

void judge(const LineMask& mask, const Picture& picture, int pageW, int pageH, int minArea, Verdict& v) {
    const int page = pageW * pageH;
    v.areas = countAreas(mask, pageW, pageH);
    v.linePercent = (page - v.areas.paper) * 100 / page;
    const int largest = v.areas.largest * 100 / page;
    auto refuse = [&](std::string why) {
        v.good = false;
        v.reason = std::move(why);
    };
    if (v.areas.count <= 1)
        return refuse(v.areas.count == 0 ? "it gives no area to colour"
                                         : "it gives one area only: no line in it closes a shape");
    // In line art the subject is its lines, white inside as the paper is: a page mostly one area
    // is taken for a gap there.
    const bool leaks =
        largest > 85 && (v.kind == Kind::Line || largestAreaTakesTheSubject(mask, picture, pageW, pageH));
    if (largest > 92 && leaks)
        return refuse("one area would cover " + std::to_string(largest) +
                      (v.kind == Kind::Photo
                           ? "% of the page: the photograph has no clear shapes in it; a photograph of a subject "
                             "standing out from its background, or --detail more, works better"
                           : "% of the page: the lines have gaps or the drawing is very small; a drawing with "
                             "closed outlines, filling more of the picture, works better"));
    if (v.linePercent > 45)
        return refuse(std::to_string(v.linePercent) +
                      "% of the page would be line: the picture is too busy or too dark; a simpler picture, or "
                      "--detail less, works better");
    // Many areas a finger cannot hit, a third of all or more, are a page of specks to the child.
    const int tiny = tinyAreas(mask, pageW, pageH, minArea);
    if (tiny > 12 && tiny * 3 > v.areas.count)
        return refuse(std::to_string(tiny) + " of the " + std::to_string(v.areas.count) +
                      " areas would be smaller than a fingertip: the picture has too much fine detail; a "
                      "picture with larger shapes, or --detail less, works better");
    // A child colours one area in a few seconds with a finger: beyond one area for each
    // 4000 pixels of page (75 on the usual page) the page is a maze, not a picture.
    if (v.areas.count > page / 4000)
        return refuse("it would have " + std::to_string(v.areas.count) +
                      " areas, too many for the page: the picture has too much detail for a child; a simpler "
                      "one, or --detail less, works better");
    // Paper round a drawing is often two thirds of the page; more than this is rarely meant.
    if (leaks)
        v.warnings.push_back("one area covers " + std::to_string(largest) +
                             "% of the page; a line may have a gap, and one fill would colour nearly everything");
    if (v.linePercent > 25)
        v.warnings.push_back(std::to_string(v.linePercent) +
                             "% of the page is line; the page will look dark: --detail less gives fewer lines");
    if (tiny > 6 && tiny * 3 > v.areas.count)
        v.warnings.push_back(std::to_string(tiny) + " of the " + std::to_string(v.areas.count) +
                             " areas are smaller than a fingertip; --detail less makes fewer, larger areas");
}

// The page of a picture taken for v.kind, its regions found at 'detail', judged by the child's
// fingertip.
LineMask drawPage(const Picture& picture, int detail, int fingertip, int pageW, int pageH, Verdict& v) {
    const int w = picture.ink.width, h = picture.ink.height;
    const int minArea = minAreaFor(detail);
    LineMask box;
    if (v.kind == Kind::Line) {
        box = makeLineArt(picture.ink, CleanUp{});
    } else {
        RegionMap map = v.kind == Kind::Colour ? colourRegions(picture.colour, detail, minArea)
                                               : photoRegions(picture.colour, detail, 2 * minArea);
        // Colour art shaded with gradients is split into bands of its few colours; only the
        // edges the artist drew part its areas.
        if (v.kind == Kind::Colour) mergeSoftBoundaries(map, toLab(picture.colour), 6.0f);
        box = boundaryLines(map);
        // The artist's thin strokes, pale or dark, are lines even where they part no colours:
        // a grey outline round a card's pale face, a balloon's string.
        if (v.kind == Kind::Colour) {
            const LineMask strokes = thinStrokes(picture.ink, 2, 64);
            for (size_t i = 0; i < box.size(); ++i) box[i] = box[i] || strokes[i];
        }
        // A dark dot in a dark picture (a star's shadow, a gap between two lights) is no line.
        removeDust(box, w, h, 40, 0);
    }
    hollowBlobs(box, w, h);
    frameWhereLinesLeave(box, picture.colour, w, h, w < pageW, h < pageH);
    LineMask mask = placeOnPage(box, picture, pageW, pageH);
    // In colour art and photographs what reaches the edge is framed, and white there is the
    // paper the subject is drawn on, never a sky a horizon parts from a field.
    if (v.kind == Kind::Line) extendLeavingLines(mask, box, pageW, pageH, picture.boxX, picture.boxY, w, h);
    // A drawing's own small shapes (an eye, a button) stay areas down to a few fingertips' worth
    // less than the regions of colour art and photographs are joined at.
    const int smallest = v.kind == Kind::Line ? minArea / 13 : minArea / 4;
    LineMask page = finish(mask, pageW, pageH, smallest);
    judge(page, picture, pageW, pageH, fingertip, v);
    // Fine detail (the valves of a trumpet, the scales of a wing) that would leave a page of
    // specks is drawn as line instead: every area under a fingertip is filled, and the clumps
    // that makes are thinned to lines. Kept only where that gives a good page.
    if (!v.good && v.kind != Kind::Photo && v.areas.count > 1) {
        Verdict coarse = v;
        coarse.good = true;
        coarse.reason.clear();
        coarse.warnings.clear();
        LineMask simpler = finish(mask, pageW, pageH, fingertip);
        judge(simpler, picture, pageW, pageH, fingertip, coarse);
        // Only while the picture is still there: a grid of specks filled is one blank box.
        if (coarse.good && coarse.areas.count >= 4 && coarse.areas.count * 4 >= v.areas.count) {
            v = std::move(coarse);
            page = std::move(simpler);
        }
    }
    return page;
}

}  // namespace

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Colour: return "colour art";
        case Kind::Photo: return "photograph";
        default: return "line art";
    }
}

LineMask convertPicture(const Picture& original, int pageW, int pageH, const ConvertSettings& settings, Verdict& v) {
    v = Verdict{};
    Picture picture = original;
    cropToContent(picture, pageW, pageH);
    const Measures m = measure(picture);
    v.kind = settings.kind == Kind::Automatic ? chooseKind(picture, m) : settings.kind;
    // Gravel, foliage, a crowd: a strong change of colour nearly everywhere leaves no shapes
    // to follow, only a page of specks.
    // A texture (gravel, grass, a lawn from above) has fewer strong changes but hardly a pixel
    // the same as its neighbour: grain everywhere, where a photograph has smooth surfaces.
    if (v.kind == Kind::Photo && (m.edges > 0.35 || (m.edges > 0.2 && m.flat < 0.15))) {
        v.good = false;
        v.reason = "it is too busy: " + std::to_string(int(m.edges * 100)) +
                   "% of it is fine detail with no large shapes to colour; a picture with a few large, plain "
                   "shapes works better";
        return LineMask(size_t(pageW) * pageH, 0);
    }
    return drawPage(picture, settings.detail, minAreaFor(settings.detail), pageW, pageH, v);
}

}  // namespace tintwellpage
