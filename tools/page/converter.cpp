#include "converter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <system_error>
#include <thread>

#include "image_ops.h"
#include "page_judge.h"
#include "picture_edges.h"
#include "labelling.h"
#include "line_ends.h"
#include "regions.h"
#include "segment.h"

namespace tintwellpage {
namespace {

// Gaps in line art up to this share of the page's width are closed.
constexpr double kGapShare = 0.02;

// A sparse drawing's open corners up to this share of the page's width are joined, between
// lines each at least kLongLines times as many pixels as the joint is long (a stroke three
// pixels wide twice the joint's length), in a drawing of at most kSparseEnds line ends.
constexpr double kCornerShare = 0.05;
constexpr int kLongLines = 6;
constexpr size_t kSparseEnds = 200;

// Hairs off a line up to this share of the page's width are pruned.
constexpr double kSpurShare = 0.03;

// A drawing's outlines: ink this dark (of 255), up to this many pixels across on the page.
constexpr int kDarkInk = 48;
constexpr int kWidestOutline = 18;

// A drawing's area narrower than this everywhere (in pixels) is a strip, no area.
constexpr int kNarrowestArea = 13;

// A drawing whose dark ink is more than this share shapes is a silhouette.
constexpr double kMostlyShapes = 0.5;

// Another kind of page for a drawing must be rated this much better than the first kind's.
constexpr double kDrawingsKindMargin = 0.05;

// Under this share of a page's lines on an edge of the picture, they cut areas out of nothing.
constexpr double kLeastLinesOnEdges = 0.15;
// A photograph's page that follows fewer of its edges than this is not the picture: the grain
// of an even texture (wood, bricks, a canvas, a starry sky) cut into a few arbitrary areas. Nor
// is one that follows few of them (under the second) with lines that mostly lie on none (under
// the third): a mottled texture over a soft gradient.
constexpr double kLeastEdgesFollowed = 0.14;
constexpr double kFewEdgesFollowed = 0.3;
constexpr double kFewLinesOnEdges = 0.2;

// Under this share of a drawing's edges on its page's lines, the page is not the drawing.
constexpr double kLeastEdgesKept = 0.5;

// Under this share of a drawing's line-art page on its grey or black ink, the lines are not its.
constexpr double kLeastLinesOnInk = 0.1;

// The share of the page's lines that lie on the picture's grey or black, not on its colours
// nor its white.
double inkedShare(const LineMask& page, const Picture& picture, int pageW) {
    const int w = picture.colour.width, h = picture.colour.height;
    long on = 0, all = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!page[size_t(y + picture.boxY) * size_t(pageW) + size_t(x + picture.boxX)]) continue;
            const uint8_t* c = &picture.colour.pixels[(size_t(y) * size_t(w) + size_t(x)) * 3];
            const int most = std::max({c[0], c[1], c[2]}), least = std::min({c[0], c[1], c[2]});
            ++all;
            on += most - least < 48 && least < 200;
        }
    return all ? double(on) / double(all) : 0;
}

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
    if (std::getenv("TINTWELL_PAGE_MEASURES") && picture.drawn)
        std::fprintf(stderr, "shapes %.3f of the ink\n", shapeShare(picture.ink, kDarkInk, 2 * kWidestOutline));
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
// paper again, where the shape is wide enough for an area. A thick stroke (an outline drawn
// with a broad pen) stays solid, to be thinned to one line, never two with a strip between.
void hollowBlobs(LineMask& mask, int w, int h) {
    // On paper 8 pixels wider each way, so that the picture's edge is no part of a shape.
    constexpr int pad = 8;
    const int pw = w + 2 * pad, ph = h + 2 * pad;
    LineMask padded(pw, ph);
    for (int y = 0; y < h; ++y)
        std::copy(mask.begin() + std::ptrdiff_t(y) * w, mask.begin() + std::ptrdiff_t(y + 1) * w,
                  padded.begin() + std::ptrdiff_t(y + pad) * pw + pad);
    const LineMask inside = erode(padded, pw, ph, 7, 7);
    // The insides that are broad (most of them holds a 9 x 9 square), not the middle of a stroke.
    const LineMask broad = dilate(erode(inside, pw, ph, 4, 4), pw, ph, 4, 4);
    const Labels parts = labelLine(inside);
    std::vector<int> kept(size_t(parts.count()), 0);
    for (size_t i = 0; i < inside.size(); ++i)
        if (parts.of[i] >= 0 && broad[i]) ++kept[size_t(parts.of[i])];
    LineMask wide(pw, ph);
    for (size_t i = 0; i < inside.size(); ++i)
        wide[i] = parts.of[i] >= 0 && kept[size_t(parts.of[i])] * 2 >= parts.size[size_t(parts.of[i])];
    const LineMask deep = dilate(wide, pw, ph, 3, 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (deep[size_t(y + pad) * pw + x + pad]) mask[size_t(y) * w + x] = 0;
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

LineMask placeOnPage(const LineMask& box, const Picture& picture, int pageW, int pageH) {
    LineMask page(pageW, pageH);
    const int w = picture.ink.width, h = picture.ink.height;
    for (int y = 0; y < h; ++y)
        std::copy(box.begin() + std::ptrdiff_t(y) * w, box.begin() + std::ptrdiff_t(y + 1) * w,
                  page.begin() + std::ptrdiff_t(y + picture.boxY) * pageW + picture.boxX);
    return page;
}

// The page's last steps: areas under 'smallest' pixels filled, and solid line (a shape of ink,
// a clump of detail whose specks were filled) outlined where it is wide enough to hold an area
// and thinned to a line where it is not.
// A drawing's lines ('drawing' its dark ink, on the page) are all drawn at the page's one
// width, along their middles.
LineMask finish(LineMask mask, int pageW, int pageH, int smallest, const LineMask* drawing) {
    fillSpecks(mask, smallest, 3);
    // A drawing's strips too narrow to colour in are line: one line for a broad pen's two
    // edges, one clump for hatching.
    if (drawing) fillStrips(mask, kNarrowestArea, drawing);
    hollowBlobs(mask, pageW, pageH);
    fillSpecks(mask, smallest, 3);
    if (drawing) {
        // The pen can leave an area too small to click; filled, it is a clump to thin again.
        evenLines(mask, drawing);
        for (int round = 0; round < 2; ++round) {
            LineMask filled = mask;
            if (!fillSpecks(mask, smallest, 3)) break;
            for (size_t i = 0; i < mask.size(); ++i) filled[i] = mask[i] && !filled[i];
            evenLines(mask, drawing, &filled);
        }
    } else {
        thinThickLines(mask, pageW, pageH, 4);
    }
    return mask;
}

// A photograph's page made clean: a line that ends in the open parts no two areas (in a
// photograph it is a glint, a vein, a whisker of grain, on the page a stray stroke the child
// colours over), and two boundaries a pixel or two apart, their sliver filled, are one line of
// the page's width, never a dark patch (nor is a shadow's patch on its own: thinned, it is dust
// the caller sweeps). A line that runs off the page ends on its edge, not in
// the open: the edge is drawn for the pruning and given back as it was after.
void cleanGrainLines(LineMask& page, int pageW, int pageH) {
    LineMask edged = page;
    for (int x = 0; x < pageW; ++x) edged[size_t(x)] = edged[size_t(pageH - 1) * pageW + x] = 1;
    for (int y = 0; y < pageH; ++y) edged[size_t(y) * pageW] = edged[size_t(y) * pageW + pageW - 1] = 1;
    for (int round = 0; round < 3 && pruneWhiskers(edged, pageW / 8) > 0; ++round) {
    }
    for (int y = 1; y + 1 < pageH; ++y)
        for (int x = 1; x + 1 < pageW; ++x) page[size_t(y) * pageW + x] = edged[size_t(y) * pageW + x];
    thinThickLines(page, pageW, pageH, 2, false);
}

// The page of a picture taken for v.kind, its regions found at 'detail', judged by the child's
// fingertip. A 'grainy' picture (a photograph, not flat colours) gets cleanGrainLines.
LineMask drawPage(const Picture& picture, int detail, int fingertip, int pageW, int pageH, Verdict& v,
                  bool grainy, bool wideCorners = false) {
    const int w = picture.ink.width, h = picture.ink.height;
    const int minArea = minAreaFor(detail);
    LineMask box;
    if (v.kind == Kind::Line) {
        box = makeLineArt(picture.ink, CleanUp{});
        // A sketch's strokes that stop short of each other, up to a fiftieth of the page apart.
        v.gapsClosed = joinLineEnds(box, int(std::lround(pageW * kGapShare)));
        // A sparse drawing's walls that stop short of their corners: joined further, only
        // between long lines and in a drawing of few line ends.
        if (wideCorners)
            v.gapsClosed += joinLineEnds(box, int(std::lround(pageW * kCornerShare)), kLongLines, kSparseEnds);
        // What is left free after that is a hair off a fine stroke (a sock's wool, a map's coast).
        pruneSpurs(box, int(std::lround(pageW * kSpurShare)), 2 * int(std::lround(pageW * kGapShare)));
    } else {
        RegionMap map = v.kind == Kind::Colour ? colourRegions(picture.colour, detail, minArea, grainy)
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
        // A drawing's dark outlines, however broad the pen, are line: the strip of colour
        // between their two edges no area, and the page's line their middle.
        if (v.kind == Kind::Colour && picture.drawn) {
            const LineMask outlines = darkStrokes(picture.ink, kDarkInk, kWidestOutline);
            for (size_t i = 0; i < box.size(); ++i) box[i] = box[i] || outlines[i];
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
    // In a photograph (or a picture of its grain made as colour art) a lone dot of line is a
    // glint, a dark leaf behind the flower, a speck of noise whose tiny area was filled: no
    // shape to colour, only a black spot on the page. A drawing's dots (an eye) are drawn.
    const bool dotsAreNoise = v.kind != Kind::Line && !picture.drawn;
    // A drawing's lines are evened, its own dark dots kept.
    LineMask inked;
    if (picture.drawn || v.kind == Kind::Line) inked = placeOnPage(darkInk(picture.ink, kDarkInk), picture, pageW, pageH);
    auto finished = [&](int least) {
        LineMask done = finish(mask, pageW, pageH, least, inked.size() ? &inked : nullptr);
        if (dotsAreNoise) {
            if (grainy) cleanGrainLines(done, pageW, pageH);
            // A small shape's outline on its own (a ladybird on a blurred leaf) is the subject,
            // not dust, however few its pixels.
            const LineMask rings = ringsAroundShapes(done, least);
            removeDust(done, pageW, pageH, minArea, 0);
            for (size_t i = 0; i < done.size(); ++i) done[i] = done[i] || rings[i];
        }
        return done;
    };
    // Evened, the specks of a drawing too busy for a page are filled and thinned into a page
    // that would pass: a drawing's page as it was before evening is judged too, and its
    // refusal for fine detail holds.
    auto tooFine = [&](int least, Verdict& refused) {
        if (!inked.size()) return false;
        Verdict plain;
        plain.kind = v.kind;
        judge(finish(mask, pageW, pageH, least, nullptr), picture, pageW, pageH, fingertip, plain);
        if (plain.good || plain.refusal != Refusal::TooBusy) return false;
        refused = std::move(plain);
        return true;
    };
    LineMask page = finished(smallest);
    judge(page, picture, pageW, pageH, fingertip, v);
    if (Verdict refused; v.good && tooFine(smallest, refused)) v = std::move(refused);
    // Fine detail (the valves of a trumpet, the scales of a wing) that would leave a page of
    // specks is drawn as line instead: every area under a fingertip is filled, and the clumps
    // that makes are thinned to lines. Kept only where that gives a good page.
    // Line art open at its corners, one area nearly the whole page: tried again with the
    // corners joined, kept only where that makes a good page.
    if (!v.good && v.kind == Kind::Line && v.refusal == Refusal::Open && !wideCorners) {
        Verdict joined;
        joined.kind = v.kind;
        LineMask closed = drawPage(picture, detail, fingertip, pageW, pageH, joined, grainy, true);
        if (joined.good) {
            v = std::move(joined);
            return closed;
        }
    }
    if (!v.good && v.kind != Kind::Photo && v.areas.count > 1) {
        Verdict coarse = v;
        coarse.good = true;
        coarse.refusal = Refusal::None;
        coarse.reason.clear();
        coarse.warnings.clear();
        LineMask simpler = finished(fingertip);
        judge(simpler, picture, pageW, pageH, fingertip, coarse);
        // Only while the picture is still there: a grid of specks filled is one blank box.
        Verdict refused;
        if (coarse.good && coarse.areas.count >= 4 && coarse.areas.count * 4 >= v.areas.count &&
            !tooFine(fingertip, refused)) {
            v = std::move(coarse);
            page = std::move(simpler);
        }
    }
    return page;
}

// The page as v.kind, refused without drawing where no page of that kind can come of it.
LineMask pageAs(const Picture& picture, const Measures& m, int detail, int fingertip, int pageW, int pageH,
                Verdict& v) {
    // Gravel, foliage, a crowd: a strong change of colour nearly everywhere leaves no shapes
    // to follow, only a page of specks.
    // A texture (gravel, grass, a lawn from above) has fewer strong changes but hardly a pixel
    // the same as its neighbour: grain everywhere, where a photograph has smooth surfaces.
    if (v.kind == Kind::Photo && (m.edges > 0.35 || (m.edges > 0.2 && m.flat < 0.15))) {
        v.good = false;
        v.refusal = Refusal::TooBusy;
        v.reason = "it is too busy: " + std::to_string(int(m.edges * 100)) +
                   "% of it is fine detail with no large shapes to colour; a picture with a few large, plain "
                   "shapes works better";
        return LineMask(pageW, pageH);
    }
    // A photograph's grain, where colour art's are flat colours: a raster cartoon keeps the
    // free strokes its artist drew (a smile, a whisker), a photograph loses its stray ones.
    const bool grainy = !picture.drawn && !(m.flat > 0.85 && m.fewColours > 0.9);
    LineMask page = drawPage(picture, detail, fingertip, pageW, pageH, v, grainy);
    // A gradient, a sky, soft clouds: areas cut where nothing in the picture changes. An even
    // texture photographed: a page that follows hardly any of its edges, whatever its kind.
    if (v.good && (v.kind != Kind::Line || grainy || picture.drawn)) {
        const EdgeAgreement a = edgeAgreement(page, picture, pageW, picture.drawn);
        if (std::getenv("TINTWELL_PAGE_MEASURES"))
            std::fprintf(stderr, "%s: edges found %.3f, lines on edges %.3f, ragged in soft parts %.3f\n",
                         kindName(v.kind), a.found, a.true_, raggedInSoftParts(page, picture, pageW));
        const bool texture = a.found < kLeastEdgesFollowed || (a.found < kFewEdgesFollowed && a.true_ < kFewLinesOnEdges);
        if ((v.kind != Kind::Line || grainy) && (a.true_ < kLeastLinesOnEdges || (grainy && texture))) {
            v.good = false;
            v.refusal = Refusal::NoShapes;
            v.reason = "it has no shapes to colour: it is smooth colour or an even texture, and the lines would "
                       "cut it where nothing in it changes; a drawing, or a photograph of something that stands "
                       "out from its background, works better";
        } else if (v.kind == Kind::Line && picture.drawn && inkedShare(page, picture, pageW) < kLeastLinesOnInk) {
            // Line art made of a colourful drawing's colours traces the middles of its coloured
            // pieces: no line its artist drew.
            v.good = false;
            v.refusal = Refusal::TooBusy;
            v.reason = "its lines would run through its colours, not along lines it has: as line art it has "
                       "no lines to follow; a drawing with larger shapes works better";
        } else if (picture.drawn && a.found < kLeastEdgesKept) {
            // Confetti, a scatter of specks: what a page can close of it are a few clumps that
            // are no part of the picture, the rest lost.
            v.good = false;
            v.refusal = Refusal::TooBusy;
            v.reason = "its lines would keep only " + std::to_string(int(a.found * 100)) +
                       "% of the drawing's edges: it is many small pieces, too fine for a page; a drawing "
                       "with larger shapes works better";
        }
    }
    return page;
}

// Whether the measures leave no doubt of the kind: ink on white paper and nothing else, with no
// grain (a grey photograph of swans on black water is two-toned too); a drawing's flat colours. A photograph's grain hides the flat colours of a subject drawn or
// shot against a soft background, so a photograph is always made as colour art too.
bool settled(const Measures& m, Kind kind) {
    switch (kind) {
        case Kind::Line: return m.colourful < 0.02 && m.twoTone > 0.95 && m.flat > 0.6;
        case Kind::Colour: return m.flat > 0.85 && m.fewColours > 0.9;
        default: return false;
    }
}

// Whether a picture could be of the kind at all: line art has some light paper.
bool likely(const Picture& picture, const Measures& m, Kind kind) {
    switch (kind) {
        case Kind::Line: return m.twoTone > 0.5;
        case Kind::Colour: return true;
        default: return !picture.drawn;
    }
}

// A page's rating among pages of one picture: any good page above any refused one, fewer
// warnings above more, then the page whose lines follow the picture's edges best and are
// cleanest where the picture is soft, with fewer
// areas where a page has many (a page of sixty areas is a chore where one of thirty is a
// picture).
double rating(const Verdict& v, const LineMask& page, const Picture& picture, int pageW) {
    if (!v.good) return -10;
    // A photograph's page that follows more edges by tracing the grain of a blurred background
    // in rings of dirt loses to the clean page with a few large areas there: that is what a
    // child colours. A drawing has no soft parts to trace.
    const double grain = picture.drawn ? 0 : 0.5 * raggedInSoftParts(page, picture, pageW);
    return -double(v.warnings.size()) + edgeAgreement(page, picture, pageW).score -
           0.01 * std::max(0, v.areas.count - 40) - grain;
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
    const int fingertip = minAreaFor(settings.detail);
    if (settings.kind != Kind::Automatic) {
        v.kind = settings.kind;
        return pageAs(picture, m, settings.detail, fingertip, pageW, pageH, v);
    }
    // The kind the measures point to first; where they do not settle it, or its page is not
    // a good one, the page is made as each other likely kind too, and the one that follows the
    // picture's own edges best of the good ones is kept. No picture is refused for one kind
    // that another makes well.
    const Kind first = chooseKind(picture, m);
    struct Trial {
        Kind kind;
        Verdict verdict;
        LineMask page;
        double score = -10;
    };
    std::vector<Trial> trials(1);
    trials[0].kind = first;
    auto run = [&](Trial& t) {
        t.verdict.kind = t.kind;
        t.page = pageAs(picture, m, settings.detail, fingertip, pageW, pageH, t.verdict);
        t.score = rating(t.verdict, t.page, picture, pageW);
        if (std::getenv("TINTWELL_PAGE_MEASURES"))
            std::fprintf(stderr, "as %s: %s, rated %.3f\n", kindName(t.kind), t.verdict.good ? "good" : "refused",
                         t.score);
    };
    // Ink on white paper is line art, unless the ink is mostly shapes (a silhouette's body and
    // legs), which colour art outlines where line art would thin them to strokes.
    const bool sure = settled(m, first) &&
                      !(first == Kind::Line && picture.drawn &&
                        shapeShare(picture.ink, kDarkInk, 2 * kWidestOutline) > kMostlyShapes);
    if (sure) {
        run(trials[0]);
        if (trials[0].verdict.good && trials[0].verdict.warnings.empty()) {
            v = std::move(trials[0].verdict);
            return std::move(trials[0].page);
        }
    }
    for (Kind other : {Kind::Line, Kind::Colour, Kind::Photo})
        if (other != first && likely(picture, m, other)) trials.push_back(Trial{other, {}, {}, -10});
    // The kinds still to try are made side by side, each on a core of its own where there is
    // one: the parent waits for the slowest, not for all of them one after another.
    // Where no thread can be had, the kind is made on this one.
    std::vector<std::thread> workers;
    for (size_t i = sure ? 1 : 0; i + 1 < trials.size(); ++i) {
        try {
            workers.emplace_back(run, std::ref(trials[i]));
        } catch (const std::system_error&) {
            run(trials[i]);
        }
    }
    if (trials.size() > (sure ? 1u : 0u)) run(trials.back());
    for (std::thread& t : workers) t.join();
    // The first kind wins a tie: its measures pointed to it. A drawing's, near ties too: ink on
    // white paper makes as good a page as line art as colour art, and line art keeps what its
    // artist drew (the rows of a corn cob, a dragon's spikes), unless it makes shapes lines (a
    // spider's black legs).
    size_t best = 0;
    const double margin = picture.drawn ? kDrawingsKindMargin : 0;
    for (size_t i = 1; i < trials.size(); ++i)
        if (trials[i].score > trials[best].score + (best == 0 ? margin : 0)) best = i;
    v = std::move(trials[best].verdict);
    return std::move(trials[best].page);
}

}  // namespace tintwellpage
