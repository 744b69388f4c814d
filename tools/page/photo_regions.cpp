// A photograph as a few large regions a child can colour: smoothed at half scale so that only
// the edges of shapes are left, cut into many small segments, the segments joined again,
// least different first, until the page has a child's number of areas, and the labels brought
// back to the page's scale with calm boundaries.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <queue>
#include <unordered_map>

#include "labelling.h"
#include "segment.h"

namespace tintwellpage {
namespace {

// The picture reduced by a whole factor, each pixel the mean of its square.
LabImage reduce(const LabImage& lab, int f) {
    if (f <= 1) return lab;
    const int w = lab.width, h = lab.height, sw = (w + f - 1) / f, sh = (h + f - 1) / f;
    LabImage out{sw, sh, std::vector<float>(size_t(sw) * sh * 3, 0)};
    std::vector<int> count(size_t(sw) * sh, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t s = size_t(y / f) * sw + x / f;
            ++count[s];
            for (int c = 0; c < 3; ++c) out.pixels[s * 3 + c] += lab.pixels[(size_t(y) * w + x) * 3 + c];
        }
    for (size_t s = 0; s < count.size(); ++s)
        for (int c = 0; c < 3; ++c) out.pixels[s * 3 + c] /= float(count[s]);
    return out;
}

// Rounds of a bilateral filter: each pixel the mean of the 5x5 square around it, weighted by
// nearness and by likeness of colour. Grain, fur and weave flatten out round after round while
// an edge between two surfaces, whose sides are unlike, stays sharp.
LabImage smoothKeepingEdges(const LabImage& lab, int rounds, float likeness) {
    constexpr int r = 2;
    const int w = lab.width, h = lab.height;
    float near[2 * r + 1][2 * r + 1];
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) near[dy + r][dx + r] = std::exp(-float(dx * dx + dy * dy) / (2 * 1.5f * 1.5f));
    // The weight of a colour difference, from a table of its square in steps of a quarter.
    std::vector<float> alike(size_t(16 * likeness * likeness * 4) + 1);
    for (size_t i = 0; i < alike.size(); ++i) alike[i] = std::exp(-float(i) / 4 / (2 * likeness * likeness));
    LabImage cur = lab, next = lab;
    for (int round = 0; round < rounds; ++round) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float* p = &cur.pixels[(size_t(y) * w + x) * 3];
                float sum[3] = {0, 0, 0}, total = 0;
                for (int dy = -r; dy <= r; ++dy) {
                    const int yy = y + dy;
                    if (yy < 0 || yy >= h) continue;
                    for (int dx = -r; dx <= r; ++dx) {
                        const int xx = x + dx;
                        if (xx < 0 || xx >= w) continue;
                        const float* q = &cur.pixels[(size_t(yy) * w + xx) * 3];
                        const size_t d = size_t(labDistance2(p, q) * 4);
                        if (d >= alike.size()) continue;
                        const float weight = near[dy + r][dx + r] * alike[d];
                        total += weight;
                        for (int c = 0; c < 3; ++c) sum[c] += weight * q[c];
                    }
                }
                float* o = &next.pixels[(size_t(y) * w + x) * 3];
                for (int c = 0; c < 3; ++c) o[c] = sum[c] / total;
            }
        std::swap(cur, next);
    }
    return cur;
}


struct Edge {
    float weight;
    uint32_t a, b;
};

// A graph-based segmentation (after Felzenszwalb and Huttenlocher): each pixel joined to its
// eight neighbours, lightest edge first, while the difference across is small beside the
// difference inside both sides, 'scale' letting small segments grow; segments under minSize
// joined to their neighbour across their lightest edge. A change of roughness ('rough', see
// roughness()) weighs as a change of colour does. Each pixel's segment, 0..count-1.
std::vector<int> graphSegments(const LabImage& lab, const std::vector<float>& rough, float scale, int minSize,
                               int& count) {
    const int w = lab.width, h = lab.height;
    std::vector<Edge> edges;
    edges.reserve(size_t(w) * h * 4);
    auto add = [&](int x, int y, int x2, int y2) {
        if (x2 < 0 || x2 >= w || y2 >= h) return;
        const uint32_t a = uint32_t(y * w + x), b = uint32_t(y2 * w + x2);
        const float dt = 2 * (rough[a] - rough[b]);
        const float colour = labDistance2(&lab.pixels[size_t(a) * 3], &lab.pixels[size_t(b) * 3]);
        edges.push_back({std::sqrt(colour + dt * dt), a, b});
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            add(x, y, x + 1, y);
            add(x, y, x, y + 1);
            add(x, y, x + 1, y + 1);
            add(x, y, x - 1, y + 1);
        }
    // In order of weight: a radix sort on the weights' bits (a float that is not negative sorts
    // as its bits do). The order must be exact: edges of equal rank taken in the order of the
    // rows grow a soft gradient into stripes.
    {
        std::vector<Edge> other(edges.size());
        std::vector<size_t> start(65537);
        for (int shift : {0, 16}) {
            auto key = [shift](const Edge& e) {
                uint32_t bits;
                std::memcpy(&bits, &e.weight, sizeof bits);
                return size_t(bits >> shift & 0xFFFFu);
            };
            std::fill(start.begin(), start.end(), 0);
            for (const Edge& e : edges) ++start[key(e) + 1];
            for (size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
            for (const Edge& e : edges) other[start[key(e)]++] = e;
            edges.swap(other);
        }
    }
    const size_t n = size_t(w) * h;
    std::vector<uint32_t> parent(n), size(n, 1);
    std::vector<float> inner(n, scale);
    std::iota(parent.begin(), parent.end(), 0u);
    auto root = [&](uint32_t i) {
        while (parent[i] != i) {
            parent[i] = parent[parent[i]];
            i = parent[i];
        }
        return i;
    };
    auto join = [&](uint32_t a, uint32_t b, float weight) {
        if (size[a] < size[b]) std::swap(a, b);
        parent[b] = a;
        size[a] += size[b];
        inner[a] = weight + scale / float(size[a]);
    };
    for (const Edge& e : edges) {
        uint32_t a = root(e.a), b = root(e.b);
        if (a != b && e.weight <= inner[a] && e.weight <= inner[b]) join(a, b, e.weight);
    }
    for (const Edge& e : edges) {
        uint32_t a = root(e.a), b = root(e.b);
        if (a != b && (int(size[a]) < minSize || int(size[b]) < minSize)) join(a, b, e.weight);
    }
    std::vector<int> label(n, -1), number(n, -1);
    count = 0;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t r = root(uint32_t(i));
        if (number[r] < 0) number[r] = count++;
        label[i] = number[r];
    }
    return label;
}

// How rough the picture is round each pixel: the spread of lightness in the 5x5 square about
// it, then averaged over a 9x9 square so that it describes a surface, not a pixel. Fur, grass
// and weave are rough; a smooth surface and a background out of focus are not.
std::vector<float> roughness(const LabImage& lab) {
    const int w = lab.width, h = lab.height;
    std::vector<float> spread(size_t(w) * h), out(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double s1 = 0, s2 = 0;
            int n = 0;
            for (int yy = std::max(0, y - 2); yy <= std::min(h - 1, y + 2); ++yy)
                for (int xx = std::max(0, x - 2); xx <= std::min(w - 1, x + 2); ++xx) {
                    const double l = lab.pixels[(size_t(yy) * w + xx) * 3];
                    s1 += l, s2 += l * l, ++n;
                }
            spread[size_t(y) * w + x] = float(std::sqrt(std::max(0.0, s2 / n - (s1 / n) * (s1 / n))));
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double sum = 0;
            int n = 0;
            for (int yy = std::max(0, y - 4); yy <= std::min(h - 1, y + 4); ++yy)
                for (int xx = std::max(0, x - 4); xx <= std::min(w - 1, x + 4); ++xx)
                    sum += spread[size_t(yy) * w + xx], ++n;
            out[size_t(y) * w + x] = float(sum / n);
        }
    return out;
}

// How strongly the colour changes at each pixel: the larger of the differences across it, two
// pixels apart, along the row and down the column.
std::vector<float> edgeStrength(const LabImage& lab) {
    const int w = lab.width, h = lab.height;
    std::vector<float> g(size_t(w) * h, 0);
    auto at = [&](int x, int y) {
        return &lab.pixels[(size_t(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)) * 3];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            g[size_t(y) * w + x] =
                std::sqrt(std::max(labDistance2(at(x - 1, y), at(x + 1, y)), labDistance2(at(x, y - 1), at(x, y + 1))));
    return g;
}

// How much each pixel belongs to the picture's subject, 0 to 1, from what the eye goes to: the
// sharp (a subject in focus is crisp where the background behind it is blurred), the colour
// unlike the picture's edges (what fills the edges is the ground, the sky, the room), and the
// middle of the picture more than its edges. Each measure is taken against its own spread in
// the picture, so that a picture sharp all over gains nothing from sharpness.
std::vector<float> subjectness(const LabImage& lab) {
    const int w = lab.width, h = lab.height;
    const size_t n = size_t(w) * h;
    // Sharpness: the change of lightness from one pixel to the next, at the picture's own
    // grain (the reduced picture, not the smoothed one), spread over a 7x7 square.
    std::vector<float> change(n, 0), sharp(n, 0);
    for (int y = 0; y + 1 < h; ++y)
        for (int x = 0; x + 1 < w; ++x) {
            const float* p = &lab.pixels[(size_t(y) * w + x) * 3];
            change[size_t(y) * w + x] = std::sqrt(std::max(labDistance2(p, p + 3), labDistance2(p, p + size_t(w) * 3)));
        }
    std::vector<float> rows(n, 0);
    constexpr int r = 3;
    for (int y = 0; y < h; ++y) {
        float run = 0;
        for (int x = -r; x < w; ++x) {
            if (x + r < w) run += change[size_t(y) * w + x + r];
            if (x - r - 1 >= 0) run -= change[size_t(y) * w + x - r - 1];
            if (x >= 0) rows[size_t(y) * w + x] = run;
        }
    }
    for (int x = 0; x < w; ++x) {
        float run = 0;
        for (int y = -r; y < h; ++y) {
            if (y + r < h) run += rows[size_t(y + r) * w + x];
            if (y - r - 1 >= 0) run -= rows[size_t(y - r - 1) * w + x];
            if (y >= 0) sharp[size_t(y) * w + x] = run / float((2 * r + 1) * (2 * r + 1));
        }
    }
    // The colours of the picture's edges: a strip a twentieth of its size all round, sampled.
    std::vector<const float*> rim;
    const int band = std::max(2, std::min(w, h) / 20);
    const int step = std::max(1, int((2 * (w + h) * band) / 600));
    int k = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x < band || y < band || x >= w - band || y >= h - band) && k++ % step == 0)
                rim.push_back(&lab.pixels[(size_t(y) * w + x) * 3]);
    // Unlike the edges: the distance to the tenth nearest of the edge's colours (one stray pixel
    // of the subject's colour at the edge makes nothing background), on a ninth of the pixels
    // (every third row and column) and spread to the others.
    std::vector<float> unlike(n, 0), d2(rim.size());
    const size_t nth = std::min<size_t>(rim.size() - 1, 10);
    for (int y = 0; y < h; y += 3)
        for (int x = 0; x < w; x += 3) {
            const float* p = &lab.pixels[(size_t(y) * w + x) * 3];
            for (size_t i = 0; i < rim.size(); ++i) d2[i] = labDistance2(p, rim[i]);
            std::nth_element(d2.begin(), d2.begin() + std::ptrdiff_t(nth), d2.end());
            const float d = std::sqrt(d2[nth]);
            for (int yy = y; yy < std::min(h, y + 3); ++yy)
                for (int xx = x; xx < std::min(w, x + 3); ++xx) unlike[size_t(yy) * w + xx] = d;
        }
    // Each measure over its own spread: 0 at the picture's median, 1 at its 95th percentile.
    auto scaled = [&](std::vector<float>& v) {
        std::vector<float> sorted = v;
        std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(n / 2), sorted.end());
        const float mid = sorted[n / 2];
        std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(n * 95 / 100), sorted.end());
        const float high = sorted[n * 95 / 100];
        for (float& x : v) x = high > mid + 1e-3f ? std::clamp((x - mid) / (high - mid), 0.0f, 1.0f) : 0.0f;
    };
    scaled(sharp);
    scaled(unlike);
    std::vector<float> out(n);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h - 0.5;
            const float middle = float(std::max(0.0, 1 - 2 * std::hypot(dx, dy) / std::sqrt(0.5)));
            const size_t i = size_t(y) * w + x;
            out[i] = std::clamp(0.4f * sharp[i] + 0.45f * unlike[i] + 0.3f * middle - 0.1f, 0.0f, 1.0f);
        }
    return out;
}

// The segments joined in pairs, the pair that is least different for its size first, until
// 'target' are left, and then every pair that is hardly different at all. The difference of
// two segments is that of their mean colours and of the edge along their shared border (a soft
// gradient, a sky, has a strong one and a weak other), and of their roughness (a cat's fur and
// the blurred room behind it may be of one colour); a pair is the dearer to join the larger
// both are, so that small pieces go into their neighbours before two large shapes meet.
// 'alike' scales what counts as hardly different: more at less detail.
void joinSegments(std::vector<int>& label, int& count, const LabImage& lab, const std::vector<float>& rough,
                  const std::vector<float>& strength, const std::vector<float>& subject, int target, double smallest,
                  float alike) {
    const int w = lab.width, h = lab.height;
    struct Link {
        int length = 0;
        float strength = 0;
    };
    std::vector<double> size(size_t(count), 0), sum(size_t(count) * 3, 0), roughSum(size_t(count), 0),
        subjectSum(size_t(count), 0), rimSubject(size_t(count), 0), rimLength(size_t(count), 0);
    std::vector<std::unordered_map<int, Link>> links{size_t(count)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t p = size_t(y) * w + x;
            const int a = label[p];
            size[size_t(a)] += 1;
            roughSum[size_t(a)] += rough[p];
            subjectSum[size_t(a)] += subject[p];
            for (int c = 0; c < 3; ++c) sum[size_t(a) * 3 + c] += lab.pixels[p * 3 + c];
            auto touch = [&](size_t q) {
                const int b = label[q];
                if (b == a) return;
                const float s = (strength[p] + strength[q]) / 2;
                const float sub = std::max(subject[p], subject[q]);
                rimSubject[size_t(a)] += sub, rimLength[size_t(a)] += 1;
                rimSubject[size_t(b)] += sub, rimLength[size_t(b)] += 1;
                Link& ab = links[size_t(a)][b];
                ++ab.length, ab.strength += s;
                Link& ba = links[size_t(b)][a];
                ++ba.length, ba.strength += s;
            };
            if (x + 1 < w) touch(p + 1);
            if (y + 1 < h) touch(p + size_t(w));
        }
    auto meanDistance = [&](int a, int b) {
        float mean[2][3];
        for (int c = 0; c < 3; ++c) {
            mean[0][c] = float(sum[size_t(a) * 3 + c] / size[size_t(a)]);
            mean[1][c] = float(sum[size_t(b) * 3 + c] / size[size_t(b)]);
        }
        return std::sqrt(labDistance2(mean[0], mean[1]));
    };
    auto difference = [&](int a, int b, const Link& link) {
        return 0.4f * meanDistance(a, b) + 0.6f * link.strength / float(link.length) +
               1.5f * float(std::abs(roughSum[size_t(a)] / size[size_t(a)] - roughSum[size_t(b)] / size[size_t(b)]));
    };
    // A piece too small to be an area, or a sliver under five pixels across on average (twice
    // its area over its outline), as the soft rim of a rounded thing is: no area for a child.
    auto piece = [&](int r) {
        if (size[size_t(r)] < smallest) return true;
        double outline = 0;
        for (const auto& [b, link] : links[size_t(r)]) outline += link.length;
        return 2 * size[size_t(r)] < 5 * outline;
    };
    // A shape in focus is sharp along its outline, however smooth inside: a petal, a cheek.
    auto subjectOf = [&](int r) {
        const double inside = subjectSum[size_t(r)] / size[size_t(r)];
        return rimLength[size_t(r)] > 0 ? 0.5 * inside + 0.5 * rimSubject[size_t(r)] / rimLength[size_t(r)] : inside;
    };
    // The background's pieces are joined well before the subject's: a blurred wood behind a
    // leaf becomes a few large areas, while the leaf keeps its outline and its parts (a joining
    // of the subject's parts, or of the subject with what is behind it, is dearer the more
    // surely it is the subject).
    auto cost = [&](int a, int b, const Link& link) {
        const float d = difference(a, b, link);
        const double na = size[size_t(a)], nb = size[size_t(b)];
        // A piece goes into a neighbour first, whatever it is like.
        if (piece(a) || piece(b)) return double(d) * d * 1e-3;
        return double(d) * d * std::sqrt(na * nb / (na + nb)) * (0.25 + 4 * std::max(subjectOf(a), subjectOf(b)));
    };
    // Behind the subject, shapes are joined however unlike they are but for a strong edge: the
    // child colours the subject, and a background of a few large areas.
    auto background = [&](int a, int b) { return std::max(subjectOf(a), subjectOf(b)) < 0.2; };
    struct Candidate {
        double cost;
        int a, b, stampA, stampB;
        bool operator<(const Candidate& o) const { return cost > o.cost; }
    };
    std::vector<int> stamp(size_t(count), 0), parent(size_t(count), 0);
    std::iota(parent.begin(), parent.end(), 0);
    std::priority_queue<Candidate> queue;
    for (int a = 0; a < count; ++a)
        for (const auto& [b, link] : links[size_t(a)])
            if (a < b) queue.push({cost(a, b, link), a, b, 0, 0});
    int left = count;
    const double whole = double(w) * h;
    auto merge = [&](int a, int b) {
        // b into a: its size, colour and borders become a's.
        size[size_t(a)] += size[size_t(b)];
        for (int c = 0; c < 3; ++c) sum[size_t(a) * 3 + c] += sum[size_t(b) * 3 + c];
        roughSum[size_t(a)] += roughSum[size_t(b)];
        subjectSum[size_t(a)] += subjectSum[size_t(b)];
        rimSubject[size_t(a)] += rimSubject[size_t(b)], rimLength[size_t(a)] += rimLength[size_t(b)];
        for (const auto& [c, link] : links[size_t(b)]) {
            if (c == a) continue;
            Link& ac = links[size_t(a)][c];
            ac.length += link.length, ac.strength += link.strength;
            auto& theirs = links[size_t(c)];
            theirs.erase(b);
            theirs[a] = ac;
        }
        links[size_t(a)].erase(b);
        links[size_t(b)].clear();
        parent[size_t(b)] = a;
        ++stamp[size_t(a)];
        stamp[size_t(b)] = -1;
        --left;
        for (const auto& [c, link] : links[size_t(a)])
            queue.push({cost(a, c, link), a, c, stamp[size_t(a)], stamp[size_t(c)]});
    };
    // Down to the child's number of areas; then on behind the subject, so that the background
    // is a few large areas and not the part of the page's areas it would otherwise take.
    while (left > 4 && !queue.empty()) {
        const Candidate top = queue.top();
        queue.pop();
        if (stamp[size_t(top.a)] != top.stampA || stamp[size_t(top.b)] != top.stampB) continue;
        // A few large areas, not one: a background that is nearly all the page is no area to
        // colour but a fill that colours nearly everything.
        if (left <= target && (!background(top.a, top.b) || size[size_t(top.a)] + size[size_t(top.b)] > whole / 2))
            continue;
        // Two shapes as unlike as a coin and the cloth it lies on stay apart, however many
        // areas that leaves: a page of too many is refused, not made of shapes run together.
        const Link& link = links[size_t(top.a)][top.b];
        const float edge = link.strength / float(link.length);
        if (!piece(top.a) && !piece(top.b) &&
            (background(top.a, top.b) ? edge > 20 || meanDistance(top.a, top.b) > 45
                                      : edge > 12 || meanDistance(top.a, top.b) > 30))
            continue;
        merge(top.a, top.b);
    }
    // Two regions the eye can hardly tell apart are one area, however few the page has; so are
    // two with no edge between them that differ only as the ends of a gradient do (a sky
    // darkening upwards, light across a cheek).
    for (bool again = true; again;) {
        again = false;
        for (int a = 0; a < count; ++a) {
            if (stamp[size_t(a)] < 0) continue;
            int best = -1;
            float least = 1e9f;
            for (const auto& [b, link] : links[size_t(a)]) {
                const float d = meanDistance(a, b), edge = link.strength / float(link.length);
                const double rougher =
                    std::abs(roughSum[size_t(a)] / size[size_t(a)] - roughSum[size_t(b)] / size[size_t(b)]);
                if ((d < 3 || (edge < 3.5f * alike && d < 15 * alike && rougher < 1.5)) && d < least)
                    least = d, best = b;
            }
            if (best >= 0) merge(a, best), again = true;
        }
    }
    auto find = [&](int i) {
        while (parent[size_t(i)] != i) i = parent[size_t(i)];
        return i;
    };
    std::vector<int> number(size_t(count), -1);
    int numbered = 0;
    for (int& l : label) {
        const int r = find(l);
        if (number[size_t(r)] < 0) number[size_t(r)] = numbered++;
        l = number[size_t(r)];
    }
    count = numbered;
}

// The small shapes the eye goes to first: a ladybird on a blade of grass, a kite in the sky,
// an eye. Each is unlike every region round it ('unlike', CIELAB distance of the means), crisp
// all along its outline (a mean change of 'sharp' across it: what is out of focus behind the
// subject, a blurred flower, a light's halo, fades into its surround), whole (not cut by the
// picture's edge) and solid (at least three pixels across on average, twice its area over its
// outline). Each pixel of such a shape of 'least' to 'most' pixels marked.
std::vector<uint8_t> crispSmallShapes(const RegionMap& map, const LabImage& lab, int least, int most, float unlike,
                                      float sharp) {
    const int w = map.width, h = map.height;
    const size_t n = size_t(map.count);
    const std::vector<float> strength = edgeStrength(lab);
    std::vector<double> size(n, 0), sum(n * 3, 0), rimStrength(n, 0), outline(n, 0);
    std::vector<uint8_t> onEdge(n, 0);
    std::unordered_map<uint64_t, int> pairs;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t p = size_t(y) * w + x;
            const int a = map.labels[p];
            if (a < 0) continue;
            size[size_t(a)] += 1;
            for (int c = 0; c < 3; ++c) sum[size_t(a) * 3 + c] += lab.pixels[p * 3 + c];
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) onEdge[size_t(a)] = 1;
            auto touch = [&](size_t q) {
                const int b = map.labels[q];
                if (b == a || b < 0) return;
                const double s = (strength[p] + strength[q]) / 2;
                rimStrength[size_t(a)] += s, outline[size_t(a)] += 1;
                rimStrength[size_t(b)] += s, outline[size_t(b)] += 1;
                pairs[uint64_t(uint32_t(std::min(a, b))) << 32 | uint32_t(std::max(a, b))] = 1;
            };
            if (x + 1 < w) touch(p + 1);
            if (y + 1 < h) touch(p + size_t(w));
        }
    std::vector<float> nearest(n, 1e9f);
    for (const auto& [key, one] : pairs) {
        const size_t a = size_t(key >> 32), b = size_t(key & 0xFFFFFFFFu);
        float ma[3], mb[3];
        for (int c = 0; c < 3; ++c) ma[c] = float(sum[a * 3 + c] / size[a]), mb[c] = float(sum[b * 3 + c] / size[b]);
        const float d = std::sqrt(labDistance2(ma, mb));
        nearest[a] = std::min(nearest[a], d), nearest[b] = std::min(nearest[b], d);
    }
    std::vector<uint8_t> crisp(n, 0);
    for (size_t r = 0; r < n; ++r)
        crisp[r] = size[r] >= least && size[r] < most && !onEdge[r] && outline[r] > 0 && nearest[r] > unlike &&
                   rimStrength[r] / outline[r] > sharp && 2 * size[r] >= 3 * outline[r];
    std::vector<uint8_t> marked(size_t(w) * h, 0);
    for (size_t i = 0; i < marked.size(); ++i) marked[i] = map.labels[i] >= 0 && crisp[size_t(map.labels[i])];
    return marked;
}

}  // namespace

// The small things that stand out of a photograph at a glance, found at the page's own scale
// where the cut into segments is too coarse for them: a ladybird on a blade of grass, a kite in
// the sky. Each is a patch whose colour is far from its surround's (the picture blurred over a
// few dozen pixels), crisp all along its outline (a blurred flower behind the subject fades
// into its surround), whole and solid, of 'least' to 'most' pixels; the most unlike first, at
// most 'many' of them. Each pixel of each such patch given its patch's number, others -1.
std::vector<int> smallStandouts(const LabImage& sharp, int least, int most, int many) {
    const int w = sharp.width, h = sharp.height;
    const size_t n = size_t(w) * h;
    const LabImage surround = blur(sharp, std::max(6, std::min(w, h) / 30));
    std::vector<float> unlike(n);
    LineMask far(w, h);
    for (size_t i = 0; i < n; ++i) {
        unlike[i] = std::sqrt(labDistance2(&sharp.pixels[i * 3], &surround.pixels[i * 3]));
        far[i] = unlike[i] > 30;
    }
    // Closed over a few pixels: the parts of one small thing (a shell, the head beside it, the
    // legs below) are one patch.
    far = erode(dilate(far, w, h, 2, 2), w, h, 2, 2);
    std::vector<int> classes(n, kNoClass);
    for (size_t i = 0; i < n; ++i)
        if (far[i]) classes[i] = 0;
    // A patch's holes are the patch: a ladybird's spots and head inside the ring of its shell.
    {
        std::vector<int> rest(n);
        for (size_t i = 0; i < n; ++i) rest[i] = classes[i] == 0 ? kNoClass : 0;
        const Labels holes = labelClasses(rest, w, h, Connect::Four);
        std::vector<uint8_t> open(size_t(holes.count()), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((x == 0 || y == 0 || x == w - 1 || y == h - 1) && holes.of[size_t(y) * w + x] >= 0)
                    open[size_t(holes.of[size_t(y) * w + x])] = 1;
        for (size_t i = 0; i < n; ++i)
            if (holes.of[i] >= 0 && !open[size_t(holes.of[i])] && holes.size[size_t(holes.of[i])] < most) classes[i] = 0;
    }
    const Labels patches = labelClasses(classes, w, h, Connect::Four);
    const std::vector<float> strength = edgeStrength(sharp);
    const size_t count = size_t(patches.count());
    std::vector<double> rim(count, 0), outline(count, 0), sum(count, 0);
    std::vector<uint8_t> onEdge(count, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t p = size_t(y) * w + x;
            const int a = patches.of[p];
            if (a < 0) continue;
            sum[size_t(a)] += unlike[p];
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) onEdge[size_t(a)] = 1;
            const bool border = (x > 0 && patches.of[p - 1] != a) || (x + 1 < w && patches.of[p + 1] != a) ||
                                (y > 0 && patches.of[p - size_t(w)] != a) || (y + 1 < h && patches.of[p + size_t(w)] != a);
            if (border) rim[size_t(a)] += strength[p], outline[size_t(a)] += 1;
        }
    std::vector<std::pair<double, int>> chosen;
    for (size_t a = 0; a < count; ++a) {
        const double size = patches.size[a];
        if (size < least || size > most || onEdge[a] || outline[a] == 0) continue;
        if (rim[a] / outline[a] < 20 || size < 2.5 * outline[a]) continue;
        chosen.push_back({sum[a] / size, int(a)});
    }
    std::sort(chosen.rbegin(), chosen.rend());
    if (int(chosen.size()) > many) chosen.resize(size_t(many));
    std::vector<int> number(count, -1);
    for (size_t k = 0; k < chosen.size(); ++k) number[size_t(chosen[k].second)] = int(k);
    std::vector<int> out(n, -1);
    for (size_t i = 0; i < n; ++i)
        if (patches.of[i] >= 0) out[i] = number[size_t(patches.of[i])];
    return out;
}

RegionMap photoRegions(const RgbImage& picture, int detail, int minArea) {
    const int w = picture.width, h = picture.height;
    const LabImage lab = toLab(picture);
    // About 80 000 pixels are enough for the shapes a page keeps, and four times faster to
    // smooth and cut than the page's own scale.
    const int f = std::max(1, int(std::lround(std::sqrt(double(w) * h / 80000.0))));
    const LabImage reduced = reduce(lab, f);
    const std::vector<float> subject = subjectness(reduced);
    const LabImage flat = smoothKeepingEdges(reduced, 8, 10.0f);
    const std::vector<float> rough = roughness(reduced);
    const int sw = flat.width, sh = flat.height;
    int count = 0;
    // Many small segments, each of one surface: joined again below, by what they are like.
    std::vector<int> small = graphSegments(flat, rough, 5.0f, std::max(8, minArea / (4 * f * f)), count);
    // A child's number of areas: about 24 on a page the photograph fills, fewer on a smaller
    // box, twice as many from detail 5 to 7; what counts as hardly different, half as much
    // from 5 to 9.
    const double share = std::min(1.0, double(w) * h / (660.0 * 460.0));
    // Never more than a page of 75 areas could hold with room for the shapes that stay apart.
    const int target =
        std::clamp(int(std::lround(24 * std::pow(2.0, (detail - 5) / 2.0) * std::sqrt(share))), 4, 50);
    joinSegments(small, count, flat, rough, edgeStrength(flat), subject, target, minArea / (6.0 * f * f),
                 float(std::pow(2.0, (5 - detail) / 4.0)));
    std::vector<int> labels(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            labels[size_t(y) * w + x] = small[size_t(std::min(y / f, sh - 1)) * sw + std::min(x / f, sw - 1)];
    // The small things that stand out, each an area of its own over what the cut made of it.
    const LabImage sharp = blur(lab, 1);
    const int fingertip = minArea / 2;
    const std::vector<int> standouts = smallStandouts(sharp, fingertip / 4, int(0.02 * w * h), 8);
    const int segmentsLeft = count;
    for (size_t i = 0; i < labels.size(); ++i)
        if (standouts[i] >= 0) labels[i] = segmentsLeft + standouts[i];
    RegionMap map = connectedRegions(labels, w, h);
    // The boundaries from the reduced picture brought onto the edges of the page's own scale,
    // then calmed: a petal's tip and a leg keep their shape, a ragged edge loses its steps.
    snapToEdges(map, sharp, 3, 3, 10.0f);
    smoothBoundaries(map, 2, 2);
    // What stands out from all round it is the subject or a part of it (a ladybird on a leaf,
    // an eye): kept down to half the size of the areas the rest is joined to.
    // Smaller still where it is crisp and unlike all round it, however small: the subject a
    // child looks for first, its outline kept where its inside is under a fingertip.
    std::vector<uint8_t> crisp = crispSmallShapes(map, lab, minArea / 8, minArea / 2, 35.0f, 20.0f);
    for (size_t i = 0; i < crisp.size(); ++i) crisp[i] = crisp[i] || standouts[i] >= 0;
    mergeSmallRegions(map, lab, minArea, minArea / 2, 30.0f, &crisp);
    return map;
}

}  // namespace tintwellpage
