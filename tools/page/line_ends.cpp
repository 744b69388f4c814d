#include "line_ends.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "image_ops.h"
#include "labelling.h"

namespace tintwellpage {
namespace {

struct End {
    int x, y;
    double dx, dy;  // the way the line runs out at its end, of length 1
    int piece;      // which piece of line it ends
    bool joined = false;
};

// The eight neighbours clockwise from the one above.
constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// The line's ends: skeleton pixels with one neighbour, each with the way its line runs out,
// from the pixel about 'back' steps along the line to the end.
std::vector<End> lineEnds(const LineMask& skel, const Labels& pieces, int back) {
    const int w = skel.width, h = skel.height;
    std::vector<End> ends;
    std::vector<int> depth(skel.size(), -1);
    std::vector<size_t> walk;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!skel.lineAt(x, y)) continue;
            int n = 0;
            for (int k = 0; k < 8; ++k) n += skel.lineAt(x + kDx[k], y + kDy[k]);
            if (n != 1) continue;
            // Breadth first along the skeleton, 'back' steps: the farthest pixel reached.
            walk.assign(1, size_t(y) * size_t(w) + size_t(x));
            depth[walk[0]] = 0;
            size_t far = walk[0];
            bool spur = false;  // a whisker off a line: it meets another branch within 'back' steps
            for (size_t i = 0; i < walk.size(); ++i) {
                const size_t p = walk[i];
                if (depth[p] >= back) continue;
                const int px = int(p % size_t(w)), py = int(p / size_t(w));
                int branches = 0;
                for (int k = 0; k < 8; ++k) branches += skel.lineAt(px + kDx[k], py + kDy[k]);
                spur = spur || (depth[p] >= 2 && branches >= 3);
                for (int k = 0; k < 8; ++k)
                    if (skel.lineAt(px + kDx[k], py + kDy[k])) {
                        const size_t q = size_t(py + kDy[k]) * size_t(w) + size_t(px + kDx[k]);
                        if (depth[q] >= 0) continue;
                        depth[q] = depth[p] + 1;
                        walk.push_back(q);
                        far = q;
                    }
            }
            for (size_t p : walk) depth[p] = -1;
            if (spur) continue;
            const double dx = x - int(far % size_t(w)), dy = y - int(far / size_t(w));
            const double length = std::hypot(dx, dy);
            // A speck or a stub too short to say which way it runs joins nothing.
            if (length < 3) continue;
            ends.push_back({x, y, dx / length, dy / length, pieces.of[size_t(y) * size_t(w) + size_t(x)]});
        }
    return ends;
}

// A line two pixels wide from (x0, y0) to (x1, y1): a fill, which goes only up, down, left and
// right, cannot pass its diagonal steps.
void drawJoin(LineMask& mask, int x0, int y0, int x1, int y1) {
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i) {
        const int x = x0 + int(std::lround(double(x1 - x0) * i / std::max(steps, 1)));
        const int y = y0 + int(std::lround(double(y1 - y0) * i / std::max(steps, 1)));
        for (int dy = 0; dy <= 1; ++dy)
            for (int dx = 0; dx <= 1; ++dx)
                if (x + dx < mask.width && y + dy < mask.height) mask[size_t(y + dy) * size_t(mask.width) + size_t(x + dx)] = 1;
    }
}


int skeletonNeighbours(const LineMask& skel, int x, int y) {
    int n = 0;
    for (int k = 0; k < 8; ++k) n += skel.lineAt(x + kDx[k], y + kDy[k]);
    return n;
}

struct Fork {
    int x = -1, y = -1;
};

// The branch of the skeleton from its free end (x0, y0) to the first fork, up to 'longest'
// pixels, in 'branch' (the fork not among them); the fork, or none where the branch stops
// first (a piece on its own) or runs on longer.
Fork walkToFork(const LineMask& skel, int x0, int y0, int longest, std::vector<size_t>& branch) {
    const size_t w = size_t(skel.width);
    branch.assign(1, size_t(y0) * w + size_t(x0));
    int x = x0, y = y0;
    while (int(branch.size()) <= longest) {
        int nx = -1, ny = -1;
        for (int k = 0; k < 8 && nx < 0; ++k) {
            const int qx = x + kDx[k], qy = y + kDy[k];
            if (skel.lineAt(qx, qy) && std::find(branch.begin(), branch.end(), size_t(qy) * w + size_t(qx)) == branch.end())
                nx = qx, ny = qy;
        }
        if (nx < 0) break;
        if (skeletonNeighbours(skel, nx, ny) >= 3) return {nx, ny};
        x = nx, y = ny;
        branch.push_back(size_t(y) * w + size_t(x));
    }
    return {};
}

// The line round each spur's skeleton pixels taken off the mask, but for what lies along the
// rest of the skeleton ('rest' still holds the spurs), and the crumbs the cut leaves.
void cutSpurs(LineMask& mask, LineMask& rest, const LineMask& spurs, int longest) {
    const int w = mask.width, h = mask.height;
    for (size_t i = 0; i < rest.size(); ++i)
        if (spurs[i]) rest[i] = 0;
    // The line round each whisker's skeleton goes, but for what lies along the rest of the line.
    const LineMask nearSpur = dilate(spurs, w, h, 2, 2), nearRest = dilate(rest, w, h, 1, 1);
    const Labels before = labelLine(mask);
    for (size_t i = 0; i < mask.size(); ++i)
        if (mask[i] && nearSpur[i] && !nearRest[i]) mask[i] = 0;
    // Crumbs the cut leaves beside a line go too: a small piece that was part of a larger one.
    const Labels after = labelLine(mask);
    std::vector<int> wasIn(size_t(after.count()), -1);
    for (size_t i = 0; i < mask.size(); ++i)
        if (after.of[i] >= 0) wasIn[size_t(after.of[i])] = before.of[i];
    for (size_t i = 0; i < mask.size(); ++i)
        if (const int l = after.of[i]; l >= 0 && after.size[size_t(l)] < 4 * longest &&
                                       before.size[size_t(wasIn[size_t(l)])] > after.size[size_t(l)])
            mask[i] = 0;
}

}  // namespace

void thinWithin(LineMask& s, std::vector<size_t> line) {
    const int w = s.width;
    std::vector<size_t> off;
    for (bool changed = true; changed;) {
        changed = false;
        for (int step = 0; step < 2; ++step) {
            off.clear();
            for (size_t i : line) {
                if (!s[i]) continue;
                const int x = int(i % size_t(w)), y = int(i / size_t(w));
                bool n[8];
                int count = 0, rises = 0;
                for (int k = 0; k < 8; ++k) n[k] = s.lineAt(x + kDx[k], y + kDy[k]), count += n[k];
                for (int k = 0; k < 8; ++k) rises += !n[k] && n[(k + 1) % 8];
                if (count < 2 || count > 6 || rises != 1) continue;
                if (step == 0 ? (n[0] && n[2] && n[4]) || (n[2] && n[4] && n[6])
                              : (n[0] && n[2] && n[6]) || (n[0] && n[4] && n[6]))
                    continue;
                off.push_back(i);
            }
            for (size_t i : off) s[i] = 0;
            changed = changed || !off.empty();
        }
        line.erase(std::remove_if(line.begin(), line.end(), [&](size_t i) { return !s[i]; }), line.end());
    }
}

LineMask skeleton(const LineMask& mask) {
    LineMask s = mask;
    std::vector<size_t> line;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i]) line.push_back(i);
    thinWithin(s, std::move(line));
    return s;
}

int pruneWhiskers(LineMask& mask, int longest, const LineMask* within) {
    const int w = mask.width, h = mask.height;
    LineMask rest = skeleton(mask);
    LineMask spurs(w, h);
    std::vector<size_t> branch;
    int pruned = 0;
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < w; ++x0) {
            if (!rest.lineAt(x0, y0) || skeletonNeighbours(rest, x0, y0) != 1) continue;
            // A piece on its own, or a longer line, is no whisker off anything.
            if (walkToFork(rest, x0, y0, longest, branch).x < 0) continue;
            if (within && 3 * std::count_if(branch.begin(), branch.end(), [&](size_t p) { return (*within)[p] != 0; }) <
                              2 * long(branch.size()))
                continue;
            // Taken off once all are found: both prongs of a fork are whiskers.
            for (size_t p : branch) spurs[p] = 1;
            ++pruned;
        }
    if (pruned) cutSpurs(mask, rest, spurs, longest);
    return pruned;
}

int pruneStubs(LineMask& skel, int longest) {
    const int w = skel.width, h = skel.height;
    // The runs of line round a pixel: 1 at a free end, 2 along a line, 3 or more at a fork.
    auto runs = [&](int x, int y) {
        int n = 0;
        for (int k = 0; k < 8; ++k)
            n += !skel.lineAt(x + kDx[k], y + kDy[k]) && skel.lineAt(x + kDx[(k + 1) % 8], y + kDy[(k + 1) % 8]);
        return n;
    };
    std::vector<size_t> ends;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (skel.lineAt(x, y) && runs(x, y) == 1 && skeletonNeighbours(skel, x, y) <= 2)
                ends.push_back(size_t(y) * size_t(w) + size_t(x));
    std::vector<int> depth(skel.size(), -1);
    std::vector<size_t> branch, cut;
    for (size_t end : ends) {
        // Out from the end, a step at a time, up to the first fork: the branch is a stub when
        // every way along it meets a fork within 'longest' steps.
        branch.assign(1, end);
        depth[end] = 0;
        bool fork = false, far = false;
        for (size_t i = 0; i < branch.size() && !far; ++i) {
            const int px = int(branch[i] % size_t(w)), py = int(branch[i] / size_t(w));
            // Beside a fork is where the branch meets the rest: no step on from here, which
            // could slip past the fork diagonally onto the line it hangs from.
            bool atFork = false;
            for (int k = 0; k < 8 && !atFork; ++k) {
                const int qx = px + kDx[k], qy = py + kDy[k];
                atFork = skel.lineAt(qx, qy) && depth[size_t(qy) * size_t(w) + size_t(qx)] < 0 && runs(qx, qy) >= 3;
            }
            if (atFork) {
                fork = true;
                continue;
            }
            for (int k = 0; k < 8; ++k) {
                const int qx = px + kDx[k], qy = py + kDy[k];
                if (!skel.lineAt(qx, qy)) continue;
                const size_t q = size_t(qy) * size_t(w) + size_t(qx);
                if (depth[q] >= 0) continue;
                if (depth[branch[i]] + 1 > longest) {
                    far = true;
                    break;
                }
                depth[q] = depth[branch[i]] + 1;
                branch.push_back(q);
            }
        }
        for (size_t p : branch) depth[p] = -1;
        if (fork && !far) cut.insert(cut.end(), branch.begin(), branch.end());
    }
    for (size_t p : cut) skel[p] = 0;
    return int(ends.size() ? std::count_if(ends.begin(), ends.end(), [&](size_t p) { return !skel[p]; }) : 0);
}

int pruneSpurs(LineMask& mask, int longest, int reach) {
    const int w = mask.width, h = mask.height;
    LineMask rest = skeleton(mask);
    LineMask spurs(w, h);
    std::vector<size_t> branch, walk;
    std::vector<int> seen(rest.size(), 0);
    int stamp = 0, pruned = 0;
    for (int y0 = 3; y0 < h - 3; ++y0)
        for (int x0 = 3; x0 < w - 3; ++x0) {
            if (!rest.lineAt(x0, y0) || skeletonNeighbours(rest, x0, y0) != 1) continue;
            const Fork fork = walkToFork(rest, x0, y0, longest, branch);
            ++stamp;
            for (size_t p : branch) seen[p] = stamp;
            const int length = int(branch.size());
            if (fork.x < 0 || length <= 5) continue;
            // Short beside the stroke it hangs from: beyond the fork, the line runs on for at
            // least four times the branch's length.
            walk.assign(1, size_t(fork.y) * size_t(w) + size_t(fork.x));
            seen[walk[0]] = stamp;
            for (size_t i = 0; i < walk.size() && int(walk.size()) < 4 * length; ++i) {
                const int px = int(walk[i] % size_t(w)), py = int(walk[i] / size_t(w));
                for (int k = 0; k < 8; ++k) {
                    const int qx = px + kDx[k], qy = py + kDy[k];
                    if (!rest.lineAt(qx, qy)) continue;
                    const size_t q = size_t(qy) * size_t(w) + size_t(qx);
                    if (seen[q] == stamp) continue;
                    seen[q] = stamp;
                    walk.push_back(q);
                }
            }
            if (int(walk.size()) < 4 * length) continue;
            // Leading nowhere: the way it runs out (from halfway along it to its end) meets no
            // line within 'reach'. One that points at another line is a stroke that stops
            // short of it, or a line of a drawing, not a hair.
            const size_t mid = branch[size_t(length / 2)];
            double dx = x0 - int(mid % size_t(w)), dy = y0 - int(mid / size_t(w));
            const double d = std::hypot(dx, dy);
            if (d < 1) continue;
            dx /= d, dy /= d;
            bool toward = false, off = false;
            for (int t = 1; t <= reach && !toward; ++t) {
                const int qx = x0 + int(std::lround(dx * t)), qy = y0 + int(std::lround(dy * t));
                if (qx < 0 || qy < 0 || qx >= w || qy >= h) {
                    toward = true;  // the picture's edge: a line that leaves it
                    break;
                }
                const bool line = mask.lineAt(qx, qy);
                off = off || !line;
                toward = off && line;
            }
            if (toward) continue;
            for (size_t p : branch) spurs[p] = 1;
            ++pruned;
        }
    if (pruned) cutSpurs(mask, rest, spurs, longest);
    return pruned;
}


int joinLineEnds(LineMask& mask, int reach, int longLines, size_t mostEnds) {
    const int w = mask.width, h = mask.height;
    if (reach < 2 || w < 3 || h < 3) return 0;
    // The skeleton's ends lie about a pixel inside each stroke's tip.
    const int span = reach + 2;
    const LineMask skel = skeleton(mask);
    const Labels pieces = labelLine(mask);
    std::vector<End> ends = lineEnds(skel, pieces, std::max(6, reach / 2));
    // A clump of stipple or a short tick is no line with a gap.
    ends.erase(std::remove_if(ends.begin(), ends.end(),
                              [&](const End& e) { return pieces.size[size_t(e.piece)] < 4 * reach; }),
               ends.end());
    // Far more ends than a drawing has are grain or hatching, not gaps.
    if (ends.size() > mostEnds) return 0;
    // A joint short beside both lines it joins: the corner the drawing means.
    // A stroke with two ends that stops short of itself is drawn open (a C, a horseshoe); a
    // corner is where strokes meet, though joins nearer may have made them one piece.
    std::vector<int> endsOf(size_t(pieces.count()), 0);
    for (const End& e : ends) ++endsOf[size_t(e.piece)];
    auto open = [&](int piece) { return longLines && endsOf[size_t(piece)] <= 2; };
    auto long_ = [&](const End& e, double joint) {
        return longLines == 0 || pieces.size[size_t(e.piece)] >= longLines * joint;
    };
    int closed = 0;
    const double facing = 0.5;  // within 60 degrees
    // Ends facing each other, the nearest pairs first.
    struct Pair {
        double distance;
        size_t a, b;
    };
    std::vector<Pair> pairs;
    for (size_t a = 0; a < ends.size(); ++a)
        for (size_t b = a + 1; b < ends.size(); ++b) {
            const double dx = ends[b].x - ends[a].x, dy = ends[b].y - ends[a].y, d = std::hypot(dx, dy);
            if (d > span || d < 1) continue;
            if ((ends[a].dx * dx + ends[a].dy * dy) / d < facing) continue;
            if (-(ends[b].dx * dx + ends[b].dy * dy) / d < facing) continue;
            // The two ends of one short stroke (a dash, a tick) are not a gap.
            if (ends[a].piece == ends[b].piece && pieces.size[size_t(ends[a].piece)] < 6 * reach) continue;
            if (ends[a].piece == ends[b].piece && open(ends[a].piece)) continue;
            if (!long_(ends[a], d) || !long_(ends[b], d)) continue;
            pairs.push_back({d, a, b});
        }
    std::sort(pairs.begin(), pairs.end(), [](const Pair& p, const Pair& q) { return p.distance < q.distance; });
    for (const Pair& p : pairs) {
        if (ends[p.a].joined || ends[p.b].joined) continue;
        drawJoin(mask, ends[p.a].x, ends[p.a].y, ends[p.b].x, ends[p.b].y);
        ends[p.a].joined = ends[p.b].joined = true;
        ++closed;
    }
    // An end that stops short of a line, or of the edge, that it points at.
    for (End& e : ends) {
        if (e.joined) continue;
        bool left = false;  // off its own line, on paper
        for (int t = 1; t <= span + 1; ++t) {
            const int x = e.x + int(std::lround(e.dx * t)), y = e.y + int(std::lround(e.dy * t));
            if (x < 0 || y < 0 || x >= w || y >= h) {
                // A corner is between lines: a wall is never run on to the picture's edge.
                if (!left || t - 1 > span || longLines) break;
                drawJoin(mask, e.x, e.y, std::clamp(x, 0, w - 2), std::clamp(y, 0, h - 2));
                e.joined = true;
                ++closed;
                break;
            }
            const bool line = mask[size_t(y) * size_t(w) + size_t(x)];
            if (!line) {
                left = true;
                continue;
            }
            if (!left) continue;
            if (t - 1 > span) break;
            if (longLines) {
                const int met = pieces.of[size_t(y) * size_t(w) + size_t(x)];
                if (!long_(e, t) || met < 0 || (met == e.piece && open(met)) || pieces.size[size_t(met)] < longLines * t) break;
            }
            drawJoin(mask, e.x, e.y, x, y);
            e.joined = true;
            ++closed;
            break;
        }
    }
    return closed;
}

}  // namespace tintwellpage
