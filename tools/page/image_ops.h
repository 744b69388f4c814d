// The few image operations the converter is made of, on plain arrays the size of the picture's
// box: perceptual colour (CIELAB), an edge-keeping median, a blur, and growing or shrinking a
// mask by a square.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "line_art.h"
#include "picture_loader.h"

namespace tintwellpage {

// L in 0..100, a and b about -128..127, three floats a pixel.
struct LabImage {
    int width = 0;
    int height = 0;
    std::vector<float> pixels;
};

LabImage toLab(const RgbImage& rgb);

// Each channel the median of the 3x3 square around it: specks and anti-aliased fringes go,
// edges stay where they were.
RgbImage median3(const RgbImage& rgb);

// A box blur of radius r, three times (close to a Gaussian), on each channel.
LabImage blur(const LabImage& lab, int radius);

// Grows the line by the square [-before, after] x [-before, after] around each line pixel.
LineMask dilate(const LineMask& in, int w, int h, int before, int after);
// Keeps a line pixel only where the whole square around it is line; outside the picture counts
// as line.
LineMask erode(const LineMask& in, int w, int h, int before, int after);

// Each line pixel's distance to the nearest paper in thirds of a pixel (3 across, 4 along a
// diagonal); outside the picture counts as paper.
std::vector<int> paperDistance(const LineMask& mask, int w, int h);

// Strokes up to 2 * radius pixels wide that are darker than the picture on both sides of them
// by 'contrast' grey levels or more, however light they are themselves: a pale grey outline on
// white, a balloon's string, a hairline across a fill.
LineMask thinStrokes(const GreyImage& ink, int radius, int contrast);

// Line wider than about 2 * depth pixels (a solid clump of ink, a stroke as thick as a finger)
// made a line about 3 pixels wide along its middle. What meets it keeps meeting it, so every
// area it closed stays closed; thinner lines are left as they are. A small shape of ink on its
// own stays solid (a pip, an eye) unless 'keepSmallShapes' is false (in a photograph it is a
// shadow's patch, no ink).
void thinThickLines(LineMask& mask, int w, int h, int depth, bool keepSmallShapes = true);

// After the 'zone' of mask was thinned to its middles: those middles drawn with a 3 x 3 pen, and
// any paper the pen closes off where all was line before ('before', the paper distance of the
// mask before thinning, is 0 on its paper) made line again.
void drawMiddlesWithPen(LineMask& mask, const std::vector<size_t>& zone, const std::vector<int>& before);

// Paper is white or nearly so; anything darker or more colourful is the picture's content.
inline bool isContent(const uint8_t* rgb) { return rgb[0] < 230 || rgb[1] < 230 || rgb[2] < 230; }
// White as paper is, not a pale colour (a sky, a cream face).
inline bool isPaperWhite(const uint8_t* rgb) {
    const int lo = std::min({rgb[0], rgb[1], rgb[2]}), hi = std::max({rgb[0], rgb[1], rgb[2]});
    return lo >= 242 && hi - lo <= 10;
}

// The part of a picture its content takes, with a margin round it, and the scale it is drawn at
// on a page of pageW x pageH: larger for a small subject, a little smaller for one that touches
// its picture's edge here and there; 'cut' is false (nothing to do) when the content fills the
// picture or the gain would be small.
struct ContentCrop {
    int x = 0, y = 0, width = 0, height = 0;
    double scale = 1;
    bool cut = false;
};
ContentCrop contentCrop(const RgbImage& rgb, int pageW, int pageH);

// Grows outwards from the pixels in 'todo' of a w x h picture, one step of the four
// neighbours a round, for at most 'steps' rounds: take(from, to) says whether 'to' is reached
// from 'from' (and marks it so).
template <class Take>
void spreadSteps(std::vector<size_t> todo, int w, int h, int steps, Take take) {
    std::vector<size_t> next;
    for (int step = 0; step < steps && !todo.empty(); ++step) {
        next.clear();
        for (size_t p : todo) {
            const int x = int(p % size_t(w)), y = int(p / size_t(w));
            const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
            for (int k = 0; k < 4; ++k) {
                if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
                const size_t q = size_t(ny[k]) * size_t(w) + size_t(nx[k]);
                if (take(p, q)) next.push_back(q);
            }
        }
        todo.swap(next);
    }
}

inline float labDistance2(const float* p, const float* q) {
    const float dl = p[0] - q[0], da = p[1] - q[1], db = p[2] - q[2];
    return dl * dl + da * da + db * db;
}

}  // namespace tintwellpage
