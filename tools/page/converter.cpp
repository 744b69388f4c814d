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

// Where lines run to the edge of the picture's box and the page goes on beyond it, a frame
// closes the pieces at the edge.
void frameWhereLinesLeave(LineMask& mask, int w, int h, bool marginX, bool marginY) {
    bool touches = false;
    for (int x = 0; x < w && marginY; ++x) touches |= mask[size_t(x)] || mask[size_t(h - 1) * w + x];
    for (int y = 0; y < h && marginX; ++y) touches |= mask[size_t(y) * w] || mask[size_t(y) * w + w - 1];
    if (!touches) return;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((marginX && (x < 2 || x >= w - 2)) || (marginY && (y < 2 || y >= h - 2))) mask[size_t(y) * w + x] = 1;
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

void judge(const LineMask& mask, int pageW, int pageH, int minArea, Verdict& v) {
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
    if (largest > 92)
        return refuse("one area would cover " + std::to_string(largest) +
                      "% of the page: the lines have gaps or the drawing is very small; a drawing with closed "
                      "outlines, filling more of the picture, works better");
    if (v.linePercent > 45)
        return refuse(std::to_string(v.linePercent) +
                      "% of the page would be line: the picture is too busy or too dark; a simpler picture, or "
                      "--detail less, works better");
    if (v.areas.count > 300)
        return refuse("it would have " + std::to_string(v.areas.count) +
                      " areas: the picture is too busy for a child to colour; a simpler one, or --detail less, works "
                      "better");
    // Paper round a drawing is often two thirds of the page; more than this is rarely meant.
    if (largest > 85)
        v.warnings.push_back("one area covers " + std::to_string(largest) +
                             "% of the page; a line may have a gap, and one fill would colour nearly everything");
    if (v.linePercent > 25)
        v.warnings.push_back(std::to_string(v.linePercent) +
                             "% of the page is line; the page will look dark: --detail less gives fewer lines");
    const int tiny = tinyAreas(mask, pageW, pageH, minArea);
    if (tiny > 20 && tiny * 3 > v.areas.count)
        v.warnings.push_back(std::to_string(tiny) + " of the " + std::to_string(v.areas.count) +
                             " areas are smaller than a fingertip; --detail less makes fewer, larger areas");
}

}  // namespace

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Colour: return "colour art";
        case Kind::Photo: return "photograph";
        default: return "line art";
    }
}

LineMask convertPicture(const Picture& picture, int pageW, int pageH, const ConvertSettings& settings, Verdict& v) {
    v = Verdict{};
    const Measures m = measure(picture);
    v.kind = settings.kind == Kind::Automatic ? chooseKind(picture, m) : settings.kind;
    // Gravel, foliage, a crowd: a strong change of colour nearly everywhere leaves no shapes
    // to follow, only a page of specks.
    if (v.kind == Kind::Photo && m.edges > 0.35) {
        v.good = false;
        v.reason = "it is too busy: " + std::to_string(int(m.edges * 100)) +
                   "% of it is fine detail with no large shapes to colour; a picture with a few large, plain "
                   "shapes works better";
        return LineMask(size_t(pageW) * pageH, 0);
    }
    const int w = picture.ink.width, h = picture.ink.height;
    const int minArea = minAreaFor(settings.detail);
    LineMask box;
    if (v.kind == Kind::Line) {
        box = makeLineArt(picture.ink, CleanUp{});
    } else {
        const RegionMap map = v.kind == Kind::Colour ? colourRegions(picture.colour, settings.detail, minArea)
                                                     : photoRegions(picture.colour, settings.detail, 2 * minArea);
        box = boundaryLines(map);
        // A dark dot in a dark picture (a star's shadow, a gap between two lights) is no line.
        removeDust(box, w, h, 40, 0);
    }
    hollowBlobs(box, w, h);
    frameWhereLinesLeave(box, w, h, w < pageW, h < pageH);
    LineMask mask = placeOnPage(box, picture, pageW, pageH);
    // A drawing's own small shapes (an eye, a button) stay areas down to a few fingertips' worth
    // less than the regions of colour art and photographs are joined at.
    artwork::page::fillSpecks(mask, pageW, pageH, v.kind == Kind::Line ? minArea / 13 : minArea / 4, 3);
    judge(mask, pageW, pageH, minArea, v);
    return mask;
}

}  // namespace tintwellpage
