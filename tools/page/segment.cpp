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

}  // namespace

LineMask thinDarkStrokes(const LabImage& lab, float darkest) {
    const int w = lab.width, h = lab.height;
    LineMask dark(w, h);
    for (size_t i = 0; i < dark.size(); ++i) dark[i] = lab.pixels[i * 3] < darkest;
    // What an opening by a 5x5 square keeps is a fill; the rest of the dark is stroke.
    LineMask fill = dilate(erode(dark, w, h, 2, 2), w, h, 2, 2);
    for (size_t i = 0; i < dark.size(); ++i) dark[i] = dark[i] && !fill[i];
    return dark;
}

RegionMap colourRegions(const RgbImage& picture, int detail, int minArea, bool photograph) {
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
    // A photograph's small things that stand out (a ladybird on its stem) are areas of their
    // own, however their colours fell into classes, and are never joined to what is round them.
    std::vector<uint8_t> kept;
    if (photograph) {
        const std::vector<int> standouts = smallStandouts(blur(lab, 1), minArea / 4, int(0.02 * w * h), 8);
        const int first = map.count;
        kept.assign(standouts.size(), 0);
        for (size_t p = 0; p < standouts.size(); ++p)
            if (standouts[p] >= 0) {
                map.labels[p] = first + standouts[p];
                map.count = std::max(map.count, first + standouts[p] + 1);
                kept[p] = 1;
            }
    }
    const std::vector<uint8_t>* keep = kept.empty() ? nullptr : &kept;
    mergeSmallRegions(map, lab, minArea, 0, 1e9f, keep);
    if (photograph) smoothBoundaries(map, 2, 3);
    else smoothBoundaries(map, 1, 1);
    mergeSmallRegions(map, lab, minArea, 0, 1e9f, keep);
    return map;
}

}  // namespace tintwellpage
