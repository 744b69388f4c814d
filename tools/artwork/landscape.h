// The sunny landscape behind the intro's title picture and the farewell screen, drawn into a box:
// a graded sky, an optional rainbow, a smiling sun, clouds and rolling hills down to the box's
// bottom edge. Each picture only says where things stand and what colour they are.
#pragma once
#include <vector>

#include "draw_helpers.h"

namespace artwork {

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
};

// A hill's top edge runs from the box's left edge at height 'left' to its right edge at height
// 'right' as one Bezier curve; below it the hill fills the box. Flat in 'top', or graded from
// 'top' at 'gradeFrom' to 'bottom' at the box's bottom edge.
struct Hill {
    double left, c1x, c1y, c2x, c2y, right;
    Rgb top, bottom;
    bool graded = false;
    double gradeFrom = 0;
};

struct Landscape {
    Rgb skyTop, skyHorizon;             // the horizon colour is reached 70 % of the way down
    double rainbowX = 0, rainbowY = 0;  // the rainbow's centre
    double rainbowRadius = 0;           // its outer band; 0: no rainbow
    double sunX = 0, sunY = 0, sunRadius = 0;
    struct Cloud {
        double x, y, w;
    };
    std::vector<Cloud> clouds;
    std::vector<Hill> hills;  // back to front
};

// Every position in 'land' is relative to the box's top left corner. The sky is painted over
// the whole current clip (graded over the box), so a caller clips first to keep it in a frame.
void drawLandscape(cairo_t* cr, const Box& box, const Landscape& land);

}  // namespace artwork
