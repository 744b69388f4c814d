#include "line_art.h"

#include <algorithm>
#include <cstdlib>
#include <cstddef>
#include <utility>
#include <vector>

#include "image_ops.h"
#include "labelling.h"
#include "line_ends.h"

namespace tintwellpage {
namespace {

// The paper the group (its pixels, in the box x0..x1 x y0..y1) closes round, in pixels.
long closedRound(int w, const std::vector<size_t>& pixels, int x0, int y0, int x1, int y1) {
    const int bw = x1 - x0 + 3, bh = y1 - y0 + 3;
    LineMask cell(bw, bh);
    for (size_t p : pixels) cell[size_t(int(p / size_t(w)) - y0 + 1) * size_t(bw) + size_t(int(p % size_t(w)) - x0 + 1)] = 1;
    const Labels areas = labelPaper(cell);
    long closed = 0;
    for (int a = 1; a < areas.count(); ++a) closed += areas.size[size_t(a)];
    return closed;
}

// Every pixel inside a disc of line round a pixel at least 'least' from the paper (its distance
// the disc's radius, in thirds of a pixel as paperDistance gives it): the broad parts. Each
// pixel's value is how far inside the nearest such disc's rim it lies; 0 outside them all.
std::vector<int> discsOver(const std::vector<int>& d, int w, int h, int least) {
    std::vector<int> cover(d.size(), 0);
    for (size_t i = 0; i < d.size(); ++i)
        if (d[i] >= least) cover[i] = d[i];
    auto at = [&](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h ? 0 : cover[size_t(y) * size_t(w) + size_t(x)]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int& v = cover[size_t(y) * size_t(w) + size_t(x)];
            v = std::max({v, at(x - 1, y) - 3, at(x, y - 1) - 3, at(x - 1, y - 1) - 4, at(x + 1, y - 1) - 4});
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            int& v = cover[size_t(y) * size_t(w) + size_t(x)];
            v = std::max({v, at(x + 1, y) - 3, at(x, y + 1) - 3, at(x + 1, y + 1) - 4, at(x - 1, y + 1) - 4});
        }
    return cover;
}

// Line where the picture is at or below its threshold, and also where it is lighter, up to half
// way to the paper's level, but touches such line: the soft edges of an anti-aliased hairline
// keep it whole, and a light smudge on its own stays paper.
LineMask hysteresis(const GreyImage& image) {
    const int w = image.width, h = image.height;
    const int strong = otsuThreshold(image);
    LineMask mask(w, h);
    if (strong < 0) return mask;
    long long histogram[256] = {};
    for (uint8_t v : image.pixels) ++histogram[v];
    long long light = 0, seen = 0;
    for (int v = strong + 1; v < 256; ++v) light += histogram[v];
    int paper = 255;
    for (int v = strong + 1; v < 256; ++v)
        if ((seen += histogram[v]) * 2 >= light) {
            paper = v;
            break;
        }
    const int weak = strong + (paper - strong) / 2;
    std::vector<size_t> todo;
    for (size_t i = 0; i < mask.size(); ++i)
        if (image.pixels[i] <= strong) {
            mask[i] = 1;
            todo.push_back(i);
        }
    while (!todo.empty()) {
        const size_t p = todo.back();
        todo.pop_back();
        const int x = int(p % size_t(w)), y = int(p / size_t(w));
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int xx = x + dx, yy = y + dy;
                if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
                const size_t q = size_t(yy) * w + xx;
                if (!mask[q] && image.pixels[q] <= weak) {
                    mask[q] = 1;
                    todo.push_back(q);
                }
            }
    }
    return mask;
}

}  // namespace

// Each 8-connected group of line pixels smaller than 'below' becomes paper, and so does each
// loose speck: a group less than 'span' pixels across each way that closes round no paper
// (stipple, grain, the dots of a shading; a small ring such as an eye stays), and a loose group
// up to four times that among six or more such specks.
void removeDust(LineMask& mask, int w, int h, int below, int span) {
    struct Loose {
        int x, y;
        bool small;
        std::vector<size_t> pixels;
    };
    std::vector<Loose> loose;
    const Labels pieces = labelLine(mask);
    struct Box {
        int x0, y0, x1, y1;
    };
    std::vector<Box> box(size_t(pieces.count()), Box{w, h, -1, -1});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (const int l = pieces.of[size_t(y) * size_t(w) + size_t(x)]; l >= 0) {
                Box& b = box[size_t(l)];
                b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x), b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
            }
    std::vector<std::vector<size_t>> pixelsOf(size_t(pieces.count()));
    for (size_t i = 0; i < mask.size(); ++i)
        if (pieces.of[i] >= 0) pixelsOf[size_t(pieces.of[i])].push_back(i);
    for (int l = 0; l < pieces.count(); ++l) {
        std::vector<size_t>& pixels = pixelsOf[size_t(l)];
        const Box& b = box[size_t(l)];
        const int n = int(pixels.size()), boxW = b.x1 - b.x0 + 1, boxH = b.y1 - b.y0 + 1;
        if (n < below) {
            for (size_t p : pixels) mask[p] = 0;
        } else if (boxW < 4 * span && boxH < 4 * span && closedRound(w, pixels, b.x0, b.y0, b.x1, b.y1) == 0) {
            loose.push_back({(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2, boxW < span && boxH < span, std::move(pixels)});
        }
    }
    // A speck goes; a longer loose piece (dots run together) goes too where it lies among
    // others, as in a shading, and stays where it is on its own (a mouth, an eyebrow).
    for (const Loose& piece : loose) {
        int near = 0;
        for (const Loose& other : loose)
            near += other.small && std::abs(other.x - piece.x) < 3 * span && std::abs(other.y - piece.y) < 3 * span;
        if (piece.small || near >= 6)
            for (size_t p : piece.pixels) mask[p] = 0;
    }
}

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
    LineMask mask = hysteresis(image);

    // Dust first, before it is thickened into blobs.
    removeDust(mask, w, h, s.minDust, s.speckSpan);
    // A line one pixel wide grows to minLineWidth: right and down, so nothing shifts by more
    // than a pixel.
    if (s.minLineWidth > 1) mask = dilate(mask, w, h, 0, s.minLineWidth - 1);
    // Closing: grow by half the gap on each side, then shrink back; a gap of closeGap pixels
    // fills and stays filled.
    if (s.closeGap > 0) {
        int r = (s.closeGap + 1) / 2;
        mask = erode(dilate(mask, w, h, r, r), w, h, r, r);
    }
    // The ticks a corner or a line's end leaves (a pixel or two of anti-aliasing, a pen's
    // jitter) are no part of the drawing.
    pruneWhiskers(mask, s.whisker);
    fillSpecks(mask, s.minArea, s.minSquare);
    return mask;
}

Areas countAreas(const LineMask& mask, int w, int h) {
    const Labels areas = labelPaper(mask);
    Areas a;
    a.count = areas.count();
    for (int n : areas.size) a.paper += n, a.largest = std::max(a.largest, n);
    return a;
}

LineMask darkInk(const GreyImage& ink, int dark) {
    LineMask inked(ink.width, ink.height);
    for (size_t i = 0; i < inked.size(); ++i) inked[i] = ink.pixels[i] <= dark;
    return inked;
}

LineMask darkStrokes(const GreyImage& ink, int dark, int widest) {
    const int w = ink.width, h = ink.height;
    const LineMask inked = darkInk(ink, dark);
    LineMask strokes = inked;
    const std::vector<int> d = paperDistance(strokes, w, h);
    // The broad parts: every pixel inside a disc of ink round a pixel more than half the widest
    // stroke from the paper (its distance the disc's radius, in thirds of a pixel).
    const std::vector<int> cover = discsOver(d, w, h, 3 * widest / 2 + 1);
    for (size_t i = 0; i < strokes.size(); ++i)
        if (cover[i] > 0) strokes[i] = 0;
    // An outline parts two things (a cap from the paper, a state from the sea): the seam
    // between the light either side of it, each dark pixel taken by the nearest, runs down its
    // middle. A dark shape with one thing round it (a silhouette's leaf, a spider's leg, a
    // pupil, a crumb of a broad shape's rim) has no seam, and is drawn as a shape.
    const Labels light = labelPaper(inked);
    std::vector<int> nearest(inked.size(), -1), steps(inked.size(), 0);
    std::vector<size_t> todo;
    // The light round the picture's edge is one: the paper a drawing stands on, however its
    // limbs reach the edge of its box.
    std::vector<int> same(size_t(light.count()));
    for (int a = 0; a < light.count(); ++a) same[size_t(a)] = a;
    int round = -1;
    auto onEdge = [&](int x, int y) {
        if (const int a = light.of[size_t(y) * size_t(w) + size_t(x)]; a >= 0) same[size_t(a)] = round = round < 0 ? a : round;
    };
    for (int x = 0; x < w; ++x) onEdge(x, 0), onEdge(x, h - 1);
    for (int y = 0; y < h; ++y) onEdge(0, y), onEdge(w - 1, y);
    // Specks of light (the anti-aliased gap between two strokes) part nothing.
    for (size_t i = 0; i < inked.size(); ++i)
        if (const int a = light.of[i]; a >= 0 && light.size[size_t(a)] >= 2 * widest) nearest[i] = same[size_t(a)], todo.push_back(i);
    spreadSteps(std::move(todo), w, h, int(inked.size()), [&](size_t p, size_t q) {
        if (nearest[q] >= 0) return false;
        nearest[q] = nearest[p];
        steps[q] = steps[p] + 1;
        return true;
    });
    // Only where the two are near: across a stroke, not across a broad shape (the steps go up,
    // down, left and right: half a stroke crossed diagonally is up to 0.71 of its width).
    const int across = 3 * widest / 4 + 1;
    auto parts = [&](size_t p, size_t q) {
        return nearest[q] >= 0 && nearest[q] != nearest[p] && steps[p] <= across && steps[q] <= across;
    };
    LineMask seam(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t p = size_t(y) * size_t(w) + size_t(x);
            if (!inked[p] || nearest[p] < 0) continue;
            // On both sides: each side's half of the stroke lies downhill of its own.
            for (const size_t q : {p + 1, p + size_t(w)})
                if ((q == p + 1 ? x + 1 < w : y + 1 < h) && inked[q] && parts(p, q)) seam[p] = seam[q] = 1;
        }
    // The stroke is what lies downhill of its seam, down to the light either side; a blob on
    // its side (a pupil touching an eye's rim) has a hill of its own, and stays a shape.
    LineMask outline(w, h);
    todo.clear();
    for (size_t i = 0; i < seam.size(); ++i)
        if (seam[i] && strokes[i]) outline[i] = 1, todo.push_back(i);
    while (!todo.empty()) {
        const size_t p = todo.back();
        todo.pop_back();
        const int x = int(p % size_t(w)), y = int(p / size_t(w));
        const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
        for (int k = 0; k < 4; ++k) {
            if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
            const size_t q = size_t(ny[k]) * size_t(w) + size_t(nx[k]);
            if (outline[q] || !strokes[q] || steps[q] >= steps[p]) continue;
            outline[q] = 1;
            todo.push_back(q);
        }
    }
    // A bump on a stroke no wider than a third of the widest stroke is the stroke's own (the
    // corners of a drop shadow).
    const Labels left = [&] {
        LineMask rest(w, h);
        for (size_t i = 0; i < rest.size(); ++i) rest[i] = strokes[i] && !outline[i];
        return labelLine(rest);
    }();
    std::vector<int> peak(size_t(left.count()), 0);
    for (size_t i = 0; i < outline.size(); ++i)
        if (const int l = left.of[i]; l >= 0) peak[size_t(l)] = std::max(peak[size_t(l)], steps[i]);
    for (size_t i = 0; i < outline.size(); ++i)
        if (const int l = left.of[i]; l >= 0 && 3 * peak[size_t(l)] <= widest) outline[i] = 1;
    strokes = std::move(outline);
    removeDust(strokes, w, h, 8 * widest, 0);
    return strokes;
}

double shapeShare(const GreyImage& ink, int dark, int widest) {
    const LineMask inked = darkInk(ink, dark);
    const std::vector<int> d = paperDistance(inked, ink.width, ink.height);
    const LineMask outlines = darkStrokes(ink, dark, widest);
    long all = 0, shape = 0;
    for (size_t i = 0; i < inked.size(); ++i) all += inked[i], shape += d[i] >= 12 && !outlines[i];
    return all ? double(shape) / double(all) : 0;
}

namespace {

// The strips of dark ink that one area holds nearly all round (across their outline, a few
// pixels of line) are the drawing's dark shapes: taken off 'strip'. Returns how many.
int keepDarkShapes(const LineMask& mask, const Labels& areas, std::vector<char>& strip, const LineMask& inked) {
    const int w = mask.width, h = mask.height;
    const int count = areas.count();
    std::vector<long> dark(size_t(count), 0);
    for (size_t i = 0; i < mask.size(); ++i)
        if (const int a = areas.of[i]; a >= 0 && strip[size_t(a)]) dark[size_t(a)] += inked[i];
    // The line round each strip given to the nearest area that is no strip, a few steps in.
    constexpr int kAcross = 4;
    std::vector<int> owner(mask.size(), -1);
    std::vector<size_t> todo;
    for (size_t i = 0; i < mask.size(); ++i)
        if (const int a = areas.of[i]; a >= 0 && !strip[size_t(a)]) owner[i] = a, todo.push_back(i);
    spreadSteps(std::move(todo), w, h, kAcross, [&](size_t p, size_t q) {
        if (!mask[q] || owner[q] >= 0) return false;
        owner[q] = owner[p];
        return true;
    });
    // Each strip's rim: its pixels beside line, tallied by the area owning that line.
    using Tally = std::vector<std::pair<int, long>>;  // (area, pixels) of one strip's rim
    std::vector<Tally> rim(static_cast<size_t>(count));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t p = size_t(y) * size_t(w) + size_t(x);
            const int a = areas.of[p];
            if (a < 0 || !strip[size_t(a)] || 2 * dark[size_t(a)] < areas.size[size_t(a)]) continue;
            const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
            int by = -1;
            for (int k = 0; k < 4 && by < 0; ++k)
                if (nx[k] >= 0 && ny[k] >= 0 && nx[k] < w && ny[k] < h) {
                    const size_t q = size_t(ny[k]) * size_t(w) + size_t(nx[k]);
                    if (mask[q]) by = owner[q];
                }
            if (by < 0) continue;
            auto& tally = rim[size_t(a)];
            auto it = std::find_if(tally.begin(), tally.end(), [&](const auto& t) { return t.first == by; });
            if (it == tally.end()) tally.emplace_back(by, 1);
            else ++it->second;
        }
    int kept = 0;
    for (int a = 0; a < count; ++a) {
        const auto& tally = rim[size_t(a)];
        if (tally.empty()) continue;
        long all = 0, most = 0;
        for (const auto& t : tally) all += t.second, most = std::max(most, t.second);
        // An outline parts two areas, each about half its rim; a leg has the paper all round
        // but where it joins its body.
        if (5 * most >= 4 * all) strip[size_t(a)] = 0, ++kept;
    }
    return kept;
}

}  // namespace

int fillStrips(LineMask& mask, int widest, const LineMask* inked) {
    const int w = mask.width, h = mask.height;
    LineMask paper(w, h);
    for (size_t i = 0; i < mask.size(); ++i) paper[i] = !mask[i];
    // Each paper pixel's distance to the line, in thirds of a pixel; the page's edge is no line.
    const std::vector<int> d = paperDistance(paper, w, h);
    const Labels areas = labelPaper(mask);
    std::vector<int> deepest(size_t(areas.count()), 0);
    std::vector<char> edge(size_t(areas.count()), 0);
    for (size_t i = 0; i < mask.size(); ++i)
        if (const int a = areas.of[i]; a >= 0) {
            deepest[size_t(a)] = std::max(deepest[size_t(a)], d[i]);
            const int x = int(i % size_t(w)), y = int(i / size_t(w));
            edge[size_t(a)] |= x == 0 || y == 0 || x == w - 1 || y == h - 1;
        }
    int filled = 0;
    // A strip runs on: at least four times as long as it is wide (a grid's small boxes are
    // areas, too small or not, never line).
    std::vector<char> strip(size_t(areas.count()), 0);
    for (int a = 0; a < areas.count(); ++a) {
        const long across = std::max(1, 2 * deepest[size_t(a)] / 3);
        if (!edge[size_t(a)] && 2 * deepest[size_t(a)] <= 3 * widest && areas.size[size_t(a)] >= 4 * across * across)
            strip[size_t(a)] = 1, ++filled;
    }
    if (inked) filled -= keepDarkShapes(mask, areas, strip, *inked);
    for (size_t i = 0; i < mask.size(); ++i)
        if (areas.of[i] >= 0 && strip[size_t(areas.of[i])]) mask[i] = 1;
    return filled;
}

// A piece of line under this many pixels that is solid (an eye, a button) is kept as drawn.
constexpr int kDotPixels = 1200;
// Branches of the centre line up to this long are stubs.
constexpr int kStub = 7;

void evenLines(LineMask& mask, const LineMask* inked, const LineMask* only) {
    const int w = mask.width, h = mask.height;
    if (w < 8 || h < 8) return;
    const std::vector<int> d = paperDistance(mask, w, h);
    // The solid parts at least four pixels across: a dot is one that is round, or nearly, on its
    // own or, drawn so, on a line; a broad stroke (a highlight's sliver filled) is thinned.
    const std::vector<int> cover = discsOver(d, w, h, 6);
    LineMask solid(w, h);
    for (size_t i = 0; i < mask.size(); ++i) solid[i] = cover[i] > 0;
    const Labels pieces = labelLine(solid), lines = labelLine(mask);
    std::vector<int> widestOf(size_t(pieces.count()), 0), inkOf(size_t(pieces.count()), 0), lineOf(size_t(pieces.count()), -1);
    std::vector<char> alone(size_t(pieces.count()), 1);
    for (size_t i = 0; i < mask.size(); ++i)
        if (const int l = pieces.of[i]; l >= 0) {
            widestOf[size_t(l)] = std::max(widestOf[size_t(l)], d[i]);
            inkOf[size_t(l)] += inked && (*inked)[i];
            lineOf[size_t(l)] = lines.of[i];
        }
    // On its own: the solid part is all there is of its piece of line, but for its rim.
    std::vector<int> solidIn(size_t(lines.count()), 0);
    for (int l = 0; l < pieces.count(); ++l) solidIn[size_t(lineOf[size_t(l)])] += 1;
    for (size_t i = 0; i < mask.size(); ++i)
        if (const int l = pieces.of[i]; l >= 0)
            alone[size_t(l)] = solidIn[size_t(lineOf[size_t(l)])] == 1 && lines.size[size_t(lineOf[size_t(l)])] < kDotPixels;
    auto dot = [&](int piece) {
        if (piece < 0) return false;
        const long across = 2 * widestOf[size_t(piece)] / 3;
        return pieces.size[size_t(piece)] < kDotPixels && 2 * pieces.size[size_t(piece)] <= 5 * across * across &&
               (alone[size_t(piece)] || 2 * inkOf[size_t(piece)] > pieces.size[size_t(piece)]);
    };
    std::vector<size_t> zone;
    LineMask thick(w, h);
    int widest = 0;
    for (int y = 2; y < h - 2; ++y)
        for (int x = 2; x < w - 2; ++x)
            if (const size_t i = size_t(y) * size_t(w) + size_t(x); mask[i] && !dot(pieces.of[i]) && (!only || (*only)[i])) {
                zone.push_back(i);
                // Where the line was broad, thinning forks its round ends.
                if (d[i] >= 6) thick[i] = 1, widest = std::max(widest, d[i]);
            }
    if (zone.empty()) return;
    thinWithin(mask, zone);
    if (widest) pruneWhiskers(mask, 2 * widest / 3 + 2, &thick);
    // A stub a few pixels long off a line is a crumb of the picture's edge, never drawn.
    pruneStubs(mask, kStub);
    drawMiddlesWithPen(mask, zone, d);
}

}  // namespace tintwellpage
