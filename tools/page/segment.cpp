#include "segment.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <numeric>

namespace tintwellpage {
namespace {

// k centres in CIELAB from a sample of the pixels: the first the sample's first pixel (the
// picture's corner, usually paper), each next the pixel farthest from the centres so far (so a small bright
// patch still gets its own colour), then Lloyd's steps.
std::vector<float> kMeans(const std::vector<float>& sample, int k) {
    const size_t n = sample.size() / 3;
    std::vector<float> centres;
    if (n == 0) return centres;
    centres.insert(centres.end(), sample.begin(), sample.begin() + 3);
    std::vector<float> nearest(n, 1e30f);
    for (int c = 1; c < k; ++c) {
        const float* last = &centres[centres.size() - 3];
        size_t far = 0;
        for (size_t i = 0; i < n; ++i) {
            nearest[i] = std::min(nearest[i], labDistance2(&sample[i * 3], last));
            if (nearest[i] > nearest[far]) far = i;
        }
        if (nearest[far] < 4.0f) break;  // every pixel within 2 of a centre: no more colours
        centres.insert(centres.end(), sample.begin() + std::ptrdiff_t(far * 3), sample.begin() + std::ptrdiff_t(far * 3 + 3));
    }
    const size_t kk = centres.size() / 3;
    std::vector<double> sum(kk * 3);
    std::vector<size_t> count(kk);
    for (int step = 0; step < 10; ++step) {
        std::fill(sum.begin(), sum.end(), 0.0);
        std::fill(count.begin(), count.end(), 0);
        for (size_t i = 0; i < n; ++i) {
            size_t best = 0;
            float bestD = 1e30f;
            for (size_t c = 0; c < kk; ++c) {
                float d = labDistance2(&sample[i * 3], &centres[c * 3]);
                if (d < bestD) {
                    bestD = d;
                    best = c;
                }
            }
            ++count[best];
            for (int j = 0; j < 3; ++j) sum[best * 3 + j] += sample[i * 3 + j];
        }
        for (size_t c = 0; c < kk; ++c)
            if (count[c])
                for (int j = 0; j < 3; ++j) centres[c * 3 + j] = float(sum[c * 3 + j] / double(count[c]));
    }
    return centres;
}

struct Edge {
    float weight;
    uint32_t a, b;
};

}  // namespace

LineMask thinDarkStrokes(const LabImage& lab, float darkest) {
    const int w = lab.width, h = lab.height;
    LineMask dark(size_t(w) * h);
    for (size_t i = 0; i < dark.size(); ++i) dark[i] = lab.pixels[i * 3] < darkest;
    // What an opening by a 5x5 square keeps is a fill; the rest of the dark is stroke.
    LineMask fill = dilate(erode(dark, w, h, 2, 2), w, h, 2, 2);
    for (size_t i = 0; i < dark.size(); ++i) dark[i] = dark[i] && !fill[i];
    return dark;
}

RegionMap colourRegions(const RgbImage& picture, int detail, int minArea) {
    const int w = picture.width, h = picture.height;
    const LabImage lab = toLab(median3(picture));
    const LineMask strokes = thinDarkStrokes(lab, 30.0f);
    // The sample: every third pixel of every third row that is not stroke, paper first so that
    // the first centre is the paper's.
    std::vector<float> sample;
    for (int y = 0; y < h; y += 3)
        for (int x = 0; x < w; x += 3) {
            const size_t p = size_t(y) * w + x;
            if (!strokes[p]) sample.insert(sample.end(), &lab.pixels[p * 3], &lab.pixels[p * 3] + 3);
        }
    const std::vector<float> centres = kMeans(sample, 6 + detail);
    const size_t k = centres.size() / 3;
    std::vector<int> classes(size_t(w) * h, kLine);
    for (size_t p = 0; p < classes.size(); ++p) {
        if (strokes[p]) continue;
        float bestD = 1e30f;
        for (size_t c = 0; c < k; ++c) {
            float d = labDistance2(&lab.pixels[p * 3], &centres[c * 3]);
            if (d < bestD) {
                bestD = d;
                classes[p] = int(c);
            }
        }
    }
    RegionMap map = connectedRegions(classes, w, h);
    // Where strokes meet they are too thick to pass for strokes; such a small dark patch is still
    // line, never a bit of fill that could join the paper on either side of it.
    std::vector<int> size(size_t(map.count), 0);
    std::vector<double> lightness(size_t(map.count), 0);
    for (size_t p = 0; p < classes.size(); ++p)
        if (map.labels[p] != kLine) {
            ++size[size_t(map.labels[p])];
            lightness[size_t(map.labels[p])] += lab.pixels[p * 3];
        }
    for (int& l : map.labels)
        if (l != kLine && size[size_t(l)] < minArea && lightness[size_t(l)] < 30.0 * size[size_t(l)]) l = kLine;
    mergeSmallRegions(map, lab, minArea);
    smoothBoundaries(map, 1, 1);
    mergeSmallRegions(map, lab, minArea);
    return map;
}

RegionMap photoRegions(const RgbImage& picture, int detail, int minArea) {
    const int w = picture.width, h = picture.height;
    const LabImage lab = blur(toLab(picture), 2);
    std::vector<Edge> edges;
    edges.reserve(size_t(w) * h * 4);
    auto add = [&](int x, int y, int x2, int y2) {
        if (x2 < 0 || x2 >= w || y2 >= h) return;
        const uint32_t a = uint32_t(y * w + x), b = uint32_t(y2 * w + x2);
        edges.push_back({std::sqrt(labDistance2(&lab.pixels[size_t(a) * 3], &lab.pixels[size_t(b) * 3])), a, b});
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            add(x, y, x + 1, y);
            add(x, y, x, y + 1);
            add(x, y, x + 1, y + 1);
            add(x, y, x - 1, y + 1);
        }
    // In order of weight: a radix sort on the weights' bits (a float that is not negative sorts
    // as its bits do), two passes of 16 bits, where a comparison sort of a million edges would
    // take most of the import's time. The order must be exact: edges of equal rank taken in
    // the order of the rows grow a soft gradient into stripes.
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
    // The scale: larger joins more. Detail 5 is 300 for a page-sized picture.
    const float scale = 300.0f * std::pow(2.0f, (5 - detail) / 2.0f) * float(w * h) / (660.0f * 460.0f);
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
        if (a != b && (int(size[a]) < minArea || int(size[b]) < minArea)) join(a, b, e.weight);
    }
    // A soft gradient (a sky, a cheek) has no edge to stop the joining: the picture's few main
    // colours split such a region into bands.
    std::vector<float> sample;
    for (int y = 0; y < h; y += 4)
        for (int x = 0; x < w; x += 4) sample.insert(sample.end(), &lab.pixels[(size_t(y) * w + x) * 3], &lab.pixels[(size_t(y) * w + x) * 3] + 3);
    const std::vector<float> centres = kMeans(sample, 3 + detail / 2);
    const int k = int(centres.size() / 3);
    std::vector<int> classes(n);
    for (size_t i = 0; i < n; ++i) {
        int best = 0;
        float bestD = 1e30f;
        for (int c = 0; c < k; ++c) {
            const float d = labDistance2(&lab.pixels[i * 3], &centres[size_t(c) * 3]);
            if (d < bestD) {
                bestD = d;
                best = c;
            }
        }
        classes[i] = int(root(uint32_t(i))) * k + best;
    }
    RegionMap map = connectedRegions(classes, w, h);
    smoothBoundaries(map, 3, 2);
    mergeSmallRegions(map, lab, minArea);
    return map;
}

}  // namespace tintwellpage
