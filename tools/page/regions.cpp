/*
 * Works on a map that gives each pixel either a region number or kLine: builds it from classes,
 * joins regions that are too small or hardly parted, straightens and shifts their boundaries, and
 * turns those boundaries into a line mask. Region numbers index plain arrays throughout, so they
 * must run from 0 to count-1; the steps that change labels therefore finish by numbering them
 * afresh. Both joining steps collect borders first, record joins in a parent array, and rewrite
 * the pixels only at the end. Line pixels keep their mark and are left out of sizes, borders and
 * votes. The last function stands apart: it works on a line mask and keeps the pieces of line that
 * close off a shape.
 */
#include "regions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <unordered_map>

#include "labelling.h"

namespace tintwellpage {
namespace {

// Climbs to the entry that is its own parent, which stands for the whole joined group. Each entry
// visited is pointed at its grandparent, so later lookups are shorter: with 3 under 2 under 1
// under 0, looking up 3 leaves it directly under 1.
int findRoot(std::vector<int>& parent, int i) {
    while (parent[size_t(i)] != i) {
        parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
        i = parent[size_t(i)];
    }
    return i;
}

// Region numbers made 0..count-1 again, in order of first appearance.
void renumber(RegionMap& map) {
    std::unordered_map<int, int> to;
    for (int& l : map.labels) {
        if (l == kLine) continue;
        // The size is taken before the insertion, and a label already present keeps its entry, so
        // labels 7 7 2 7 become 0 0 1 0.
        auto it = to.emplace(l, int(to.size())).first;
        l = it->second;
    }
    map.count = int(to.size());
}

// The pixels within r of a boundary between two regions.
LineMask nearBoundary(const RegionMap& map, int r) {
    const int w = map.width, h = map.height;
    LineMask boundary(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t p = size_t(y) * w + x;
            // Only the left or upper pixel of an unlike pair is marked, and a line next to a
            // region counts as unlike too. The widening afterwards is what reaches the other side.
            boundary[p] = (x + 1 < w && map.labels[p + 1] != map.labels[p]) ||
                          (y + 1 < h && map.labels[p + size_t(w)] != map.labels[p]);
        }
    return dilate(boundary, w, h, r, r);
}

}  // namespace

// Areas of one class that meet only at a corner become separate regions, since pixels connect
// through their sides alone.
RegionMap connectedRegions(const std::vector<int>& classes, int w, int h) {
    Labels regions = labelClasses(classes, w, h, Connect::Four);
    return RegionMap{w, h, std::move(regions.of), regions.count()};
}

// Joins regions below minArea to the neighbour nearest in mean colour among those with a long
// enough shared border. Sizes, colours and borders are measured afresh in each pass, because joins
// within a pass leave them out of date; it ends when a pass joins nothing, or after eight. A
// region holding any pixel set in 'kept' is never joined to another, though others may join it.
void mergeSmallRegions(RegionMap& map, const LabImage& lab, int minArea, int standOut, float unlike,
                       const std::vector<uint8_t>* kept) {
    const int w = map.width, h = map.height;
    for (int pass = 0; pass < 8; ++pass) {
        const size_t n = size_t(map.count);
        std::vector<int> size(n, 0);
        std::vector<double> sum(n * 3, 0);
        std::vector<uint8_t> keep(n, 0);
        for (size_t i = 0; i < map.labels.size(); ++i) {
            const int l = map.labels[i];
            if (l == kLine) continue;
            ++size[size_t(l)];
            for (int c = 0; c < 3; ++c) sum[size_t(l) * 3 + c] += lab.pixels[i * 3 + c];
            if (kept && (*kept)[i]) keep[size_t(l)] = 1;
        }
        // Border lengths between neighbouring regions, each pair once.
        std::unordered_map<uint64_t, int> border;
        auto touch = [&](int a, int b) {
            if (a == b || a == kLine || b == kLine) return;
            if (a > b) std::swap(a, b);
            // The smaller number goes in the upper half of the key, so regions 3 and 7 share one
            // count whichever is met first.
            ++border[uint64_t(uint32_t(a)) << 32 | uint32_t(b)];
        };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t p = size_t(y) * w + x;
                // Looking only right and down visits each pair of adjacent pixels once, so a
                // length is the number of pixel sides the two regions share.
                if (x + 1 < w) touch(map.labels[p], map.labels[p + 1]);
                if (y + 1 < h) touch(map.labels[p], map.labels[p + size_t(w)]);
            }
        std::vector<std::vector<std::pair<int, int>>> neighbours(n);
        for (const auto& [key, length] : border) {
            const int a = int(key >> 32), b = int(key & 0xFFFFFFFFu);
            neighbours[size_t(a)].push_back({b, length});
            neighbours[size_t(b)].push_back({a, length});
        }
        std::vector<int> order(n);
        std::iota(order.begin(), order.end(), 0);
        // Smallest first, so that specks are absorbed before the larger regions are judged, and
        // these may by then have grown past minArea.
        std::sort(order.begin(), order.end(), [&](int a, int b) { return size[size_t(a)] < size[size_t(b)]; });
        std::vector<int> parent(n);
        std::iota(parent.begin(), parent.end(), 0);
        // A region also counts as small when it is a sliver: under 6 pixels across on average
        // (twice its area over its outline), as the soft edge between two colours is.
        std::vector<int> outline(n, 0);
        // Sides against a line or the page's edge are not in the border counts, so a narrow region
        // enclosed by lines alone has outline 0 and is no sliver.
        for (const auto& [key, length] : border) {
            outline[size_t(key >> 32)] += length;
            outline[size_t(key & 0xFFFFFFFFu)] += length;
        }
        std::vector<int> grown = size;
        // A strip 4 by 100 between two regions has area 400 and outline about 200: 800 is less
        // than 1200, so it is capped just under minArea and becomes a candidate however long it
        // is.
        for (size_t r = 0; r < n; ++r)
            if (2 * size[r] < 6 * outline[r]) grown[r] = std::min(grown[r], minArea - 1);
        int merged = 0;
        for (int r : order) {
            // Only a region that is still its own root may be joined, and its grown size counts
            // what it has absorbed in this pass. One already joined moves along with its root.
            if (grown[size_t(findRoot(parent, r))] >= minArea || findRoot(parent, r) != r || keep[size_t(r)]) continue;
            int longest = 0;
            for (auto [b, length] : neighbours[size_t(r)]) longest = std::max(longest, length);
            int best = -1;
            float bestDistance = 0;
            const float mean[3] = {float(sum[size_t(r) * 3] / size[size_t(r)]), float(sum[size_t(r) * 3 + 1] / size[size_t(r)]),
                                   float(sum[size_t(r) * 3 + 2] / size[size_t(r)])};
            for (auto [b, length] : neighbours[size_t(r)]) {
                // A neighbour sharing less than a quarter of the longest border is passed over,
                // however close its colour: with a longest of 40, it needs at least 10. One
                // already joined to r is skipped as well, since linking r to it would make the
                // parents run in a circle.
                if (length * 4 < longest || findRoot(parent, b) == r) continue;
                const float other[3] = {float(sum[size_t(b) * 3] / size[size_t(b)]),
                                        float(sum[size_t(b) * 3 + 1] / size[size_t(b)]),
                                        float(sum[size_t(b) * 3 + 2] / size[size_t(b)])};
                const float d = labDistance2(mean, other);
                if (best < 0 || d < bestDistance) {
                    best = b;
                    bestDistance = d;
                }
            }
            if (best < 0) continue;
            // A region of at least standOut pixels stays when even its closest candidate differs
            // by more than 'unlike'. The distance is squared, hence the squared limit. Sizes that
            // differ mean the region was capped as a sliver or has absorbed others, and then it
            // gets no such exemption. A standOut of 0 turns the rule off.
            if (standOut > 0 && size[size_t(r)] >= standOut && grown[size_t(r)] == size[size_t(r)] &&
                bestDistance > unlike * unlike)
                continue;
            const int root = findRoot(parent, best);
            parent[size_t(r)] = root;
            // Only the size is carried over; the root's mean colour stays as measured at the start
            // of the pass.
            grown[size_t(root)] += grown[size_t(r)];
            ++merged;
        }
        for (int& l : map.labels)
            if (l != kLine) l = findRoot(parent, l);
        renumber(map);
        if (merged == 0) break;
    }
}

// Joins regions whose shared boundary shows little colour change on average, working from the
// softest boundary up.
void mergeSoftBoundaries(RegionMap& map, const LabImage& lab, float contrast) {
    const int w = map.width, h = map.height;
    struct Border {
        double change = 0;
        int length = 0;
    };
    std::unordered_map<uint64_t, Border> borders;
    // Across each boundary between p and its neighbour q (a step of 'step'), the colour from
    // the pixel before p to the pixel after q.
    auto across = [&](int x, int y, int dx, int dy) {
        // The samples are three pixels apart: for a boundary between columns 10 and 11, columns 9
        // and 12 are compared, so that a blurred edge is measured over its width. Where either
        // would fall off the page, that stretch is not counted.
        const int x0 = x - dx, y0 = y - dy, x1 = x + 2 * dx, y1 = y + 2 * dy;
        if (x0 < 0 || y0 < 0 || x1 >= w || y1 >= h) return;
        const size_t p = size_t(y) * w + x, q = size_t(y + dy) * w + x + dx;
        int a = map.labels[p], b = map.labels[q];
        if (a == b || a == kLine || b == kLine) return;
        if (a > b) std::swap(a, b);
        Border& border = borders[uint64_t(uint32_t(a)) << 32 | uint32_t(b)];
        border.change += std::sqrt(labDistance2(&lab.pixels[(size_t(y0) * w + x0) * 3], &lab.pixels[(size_t(y1) * w + x1) * 3]));
        ++border.length;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (x + 1 < w) across(x, y, 1, 0);
            if (y + 1 < h) across(x, y, 0, 1);
        }
    // The soft boundaries, softest first, and the sharp ones: a join along soft boundaries
    // never makes one area of two regions that a sharp edge parts somewhere (the yellow band of
    // a ball and its white, both shaded towards the same grey rim).
    std::vector<std::pair<double, uint64_t>> soft;
    std::vector<std::pair<int, int>> sharp;
    for (const auto& [key, border] : borders) {
        // A boundary of a few pixels says little about its edge.
        if (border.length < 8) continue;
        // With a contrast of 5, a mean of 4 makes the boundary soft and 10 makes it sharp; one of
        // 7 neither joins its regions nor keeps them apart.
        const double mean = border.change / border.length;
        if (mean < contrast) soft.push_back({mean, key});
        else if (mean >= 2 * contrast) sharp.push_back({int(key >> 32), int(key & 0xFFFFFFFFu)});
    }
    // Equal means are ordered by key, so the result does not depend on the order in which the hash
    // map yields its borders.
    std::sort(soft.begin(), soft.end());
    std::vector<int> parent(size_t(map.count));
    std::iota(parent.begin(), parent.end(), 0);
    int merged = 0;
    for (const auto& [mean, key] : soft) {
        const int a = findRoot(parent, int(key >> 32)), b = findRoot(parent, int(key & 0xFFFFFFFFu));
        if (a == b) continue;
        bool parted = false;
        // Roots are looked up again for every candidate because earlier joins move them. If A and
        // B are parted by a sharp edge and C has joined A, then C's soft boundary with B is
        // refused too.
        for (auto [c, d] : sharp) {
            const int rc = findRoot(parent, c), rd = findRoot(parent, d);
            parted = parted || (rc == a && rd == b) || (rc == b && rd == a);
        }
        if (!parted) parent[size_t(b)] = a, ++merged;
    }
    if (merged == 0) return;
    for (int& l : map.labels)
        if (l != kLine) l = findRoot(parent, l);
    renumber(map);
}

// Gives each pixel near a boundary the commonest region in the square of side 2r+1 around it,
// which wears down jags and thin spurs. Votes are read from the old labels and written to 'out',
// so the scan order has no influence within a pass.
void smoothBoundaries(RegionMap& map, int r, int passes) {
    const int w = map.width, h = map.height;
    std::vector<int> out(map.labels.size());
    std::vector<std::pair<int, int>> votes;
    for (int pass = 0; pass < passes; ++pass) {
        // Only pixels within r of another region can change: those near a boundary.
        const LineMask near = nearBoundary(map, r);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t p = size_t(y) * w + x;
                const int own = map.labels[p];
                if (!near[p] || own == kLine) {
                    out[p] = own;
                    continue;
                }
                votes.clear();
                for (int dy = -r; dy <= r; ++dy)
                    for (int dx = -r; dx <= r; ++dx) {
                        // Beyond the page the nearest edge pixel is counted again, so squares
                        // there still cast a full set of votes, less any line pixels.
                        const int yy = std::clamp(y + dy, 0, h - 1), xx = std::clamp(x + dx, 0, w - 1);
                        const int l = map.labels[size_t(yy) * w + xx];
                        if (l == kLine) continue;
                        auto it = std::find_if(votes.begin(), votes.end(), [l](auto& v) { return v.first == l; });
                        if (it == votes.end()) votes.push_back({l, 1});
                        else ++it->second;
                    }
                int best = own, most = 0;
                for (auto [l, n] : votes)
                    if (n > most || (n == most && l == own)) {
                        best = l;
                        most = n;
                    }
                out[p] = best;
            }
        map.labels.swap(out);
    }
    // Smoothing can cut a region in two: each piece its own region again.
    map = connectedRegions(map.labels, w, h);
}

// Moves boundary pixels to the region whose mean colour within the surrounding square is nearest
// their own. Using local means rather than whole-region ones lets a shaded region be judged by its
// colour at this spot.
void snapToEdges(RegionMap& map, const LabImage& lab, int r, int passes, float edge) {
    const int w = map.width, h = map.height;
    struct Vote {
        int label;
        int n;
        float sum[3];
    };
    std::vector<Vote> votes;
    std::vector<int> out;
    for (int pass = 0; pass < passes; ++pass) {
        const LineMask near = nearBoundary(map, r);
        // Starting from a copy lets the skips below leave a pixel's label unchanged.
        out = map.labels;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t p = size_t(y) * w + x;
                if (!near[p] || map.labels[p] == kLine) continue;
                votes.clear();
                // The square is cut off at the page's edge instead of repeating pixels, so each
                // one enters the colour means once.
                for (int yy = std::max(0, y - r); yy <= std::min(h - 1, y + r); ++yy)
                    for (int xx = std::max(0, x - r); xx <= std::min(w - 1, x + r); ++xx) {
                        const size_t q = size_t(yy) * w + xx;
                        const int l = map.labels[q];
                        if (l == kLine) continue;
                        auto it = std::find_if(votes.begin(), votes.end(), [l](const Vote& v) { return v.label == l; });
                        if (it == votes.end()) {
                            votes.push_back({l, 0, {0, 0, 0}});
                            // Taken anew because push_back may move the votes and invalidate the
                            // old iterator.
                            it = votes.end() - 1;
                        }
                        ++it->n;
                        for (int c = 0; c < 3; ++c) it->sum[c] += lab.pixels[q * 3 + c];
                    }
                if (votes.size() < 2) continue;
                auto meanOf = [](const Vote& v, float* mean) {
                    for (int c = 0; c < 3; ++c) mean[c] = v.sum[c] / float(v.n);
                };
                // This search cannot fail: the pixel lies in its own square and is not a line, so
                // its region has at least one vote.
                const Vote* own = &*std::find_if(votes.begin(), votes.end(),
                                                 [&](const Vote& v) { return v.label == map.labels[p]; });
                float ownMean[3];
                meanOf(*own, ownMean);
                int best = own->label;
                float least = labDistance2(ownMean, &lab.pixels[p * 3]);
                for (const Vote& v : votes) {
                    // A region with a few pixels in the square says little of its colour here;
                    // one hardly unlike this pixel's own there is no edge to snap to but a step
                    // cut into a gradient, which grain would only make ragged.
                    if (v.label == own->label || v.n * 6 < (2 * r + 1) * (2 * r + 1)) continue;
                    float mean[3];
                    meanOf(v, mean);
                    if (labDistance2(mean, ownMean) < edge * edge) continue;
                    const float d = labDistance2(mean, &lab.pixels[p * 3]);
                    if (d < least) least = d, best = v.label;
                }
                out[p] = best;
            }
        map.labels.swap(out);
    }
    map = connectedRegions(map.labels, w, h);
}

// Marks line pixels and the left or upper pixel at each change of region, then thickens the
// result. The page's own edge gets no line.
LineMask boundaryLines(const RegionMap& map) {
    const int w = map.width, h = map.height;
    LineMask edge(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t p = size_t(y) * w + x;
            const int l = map.labels[p];
            edge[p] = l == kLine || (x + 1 < w && map.labels[p + 1] != l) || (y + 1 < h && map.labels[p + size_t(w)] != l);
        }
    return dilate(edge, w, h, 0, 1);
}


// Keeps whole pieces of line, including any strokes attached to them, when they alone enclose a
// paper area of at least 'least' pixels. Of two separate rings, one inside the other, the inner
// can qualify by its middle; the area between touches both and so speaks for neither.
LineMask ringsAroundShapes(const LineMask& mask, int least) {
    const int w = mask.width, h = mask.height;
    const Labels paper = labelPaper(mask), pieces = labelLine(mask);
    // For each paper area: the one piece of line it touches, -2 once it touches two or the
    // page's edge (then it is no shape one ring closes).
    std::vector<int> only(size_t(paper.count()), -1);
    auto touch = [&](int area, int piece) {
        int& o = only[size_t(area)];
        if (o == -1) o = piece;
        else if (o != piece) o = -2;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t p = size_t(y) * w + x;
            const int a = paper.of[p];
            if (a < 0) continue;
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) only[size_t(a)] = -2;
            const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
            for (int k = 0; k < 4; ++k)
                if (mask.lineAt(nx[k], ny[k])) touch(a, pieces.of[size_t(ny[k]) * w + nx[k]]);
        }
    std::vector<char> ring(size_t(pieces.count()), 0);
    // One large enough area is sufficient for its piece, even if the same piece also closes
    // smaller ones.
    for (int a = 0; a < paper.count(); ++a)
        if (only[size_t(a)] >= 0 && paper.size[size_t(a)] >= least) ring[size_t(only[size_t(a)])] = 1;
    LineMask out(w, h);
    for (size_t i = 0; i < mask.size(); ++i) out[i] = pieces.of[i] >= 0 && ring[size_t(pieces.of[i])];
    return out;
}

}  // namespace tintwellpage
