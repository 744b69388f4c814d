// A weeping willow beside a pond: long hanging curtains of leaves, a duck swimming among lily
// pads, bulrushes at the water's edge, hills and sky behind.
#include <algorithm>
#include <cmath>

#include "page_pictures.h"

namespace artwork::page {
namespace {

// One hanging curtain of willow leaves, from its top down to a pointed tip that sways aside;
// its edges ripple leaf by leaf.
void strand(Canvas& c, double x, double top, double bottom, double w, double sway) {
    const double len = bottom - top;
    // One ripple step for about every 13 units of length, and at least 4 so a short strand still
    // has a shape: a length of 145 gives 11 steps.
    const int n = std::max(4, int(len / 13));
    std::vector<Pt> left, right;
    for (int k = 0; k < n; ++k) {
        double t = double(k) / n;
        // The half width shrinks towards 32% of its start. t stays below 1, so the pointed tip is
        // not made here but added as a single point after the loop.
        double hw = w / 2 * (1 - 0.68 * t);
        // Squaring t lets the strand hang straight at first and bend near its end: halfway down it
        // has moved only a quarter of the sway.
        double mid = x + sway * t * t;
        // Odd steps push the left edge out by 2.6 and even steps the right one, so the leaves
        // alternate from side to side.
        double bump = (k % 2) ? 2.6 : 0;
        left.push_back({mid - hw - bump, top + t * len});
        right.push_back({mid + hw + (2.6 - bump), top + t * len});
    }
    // The points run in one loop: the cap, down the left edge, the tip, then back up the right.
    // Without the reversed right edge the outline would cross itself.
    std::vector<Pt> pts{{x, top - 12}};
    pts.insert(pts.end(), left.begin(), left.end());
    pts.push_back({x + sway, bottom});
    pts.insert(pts.end(), right.rbegin(), right.rend());
    c.smooth(pts, true);
    c.outline();
}

void frog(Canvas& c, double x, double y) {
    for (int side : {-1, 1}) {
        c.ellipse(x + side * 20, y + 6, 12, 7, side * 20);  // back legs
        c.outline();
    }
    // The body follows the back legs and precedes the eyes, so it overlaps the legs while the eyes
    // sit on top of it.
    c.ellipse(x, y, 24, 17);
    c.outline();
    for (int side : {-1, 1}) {
        c.ellipse(x + side * 12, y - 15, 10, 10);
        c.outline();
        c.dot(x + side * 12, y - 19, 4);
    }
    cairo_t* cr = c.cr();
    // A new sub-path keeps cairo_arc from drawing a line to the arc from an earlier point. With y
    // downwards, 0.2 to 0.8 pi is the lower part of the circle, a smile.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y - 6, 11, kPi * 0.2, kPi * 0.8);
    c.ink(2.2);
    for (int side : {-1, 1}) {
        cairo_move_to(cr, x + side * 8, y + 10);
        cairo_line_to(cr, x + side * 10, y + 17);
    }
    c.ink(2.6);
}

void lilyPad(Canvas& c, double x, double y, double rx, double ry, double notchDeg) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    const double a = notchDeg * kPi / 180;
    cairo_move_to(cr, 0, 0);
    // The arc leaves out 0.6 radians around the notch direction, and the lines to and from the
    // centre cut the wedge. The notch is squashed along with the circle.
    cairo_arc(cr, 0, 0, 1, a + 0.3, a - 0.3 + 2 * kPi);
    cairo_close_path(cr);
    // Undoing the scale before outlining keeps the pen from being stretched with the pad; the path
    // itself keeps its shape.
    cairo_restore(cr);
    c.outline();
}

void duck(Canvas& c, double x, double y) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, x - 44, y - 6);  // body, with its tail turned up
    cairo_curve_to(cr, x - 30, y - 30, x + 10, y - 22, x + 30, y - 12);
    cairo_curve_to(cr, x + 44, y - 4, x + 40, y + 18, x + 10, y + 18);
    cairo_line_to(cr, x - 26, y + 18);
    cairo_curve_to(cr, x - 44, y + 16, x - 52, y + 4, x - 56, y - 20);
    cairo_close_path(cr);
    c.outline();
    cairo_move_to(cr, x - 24, y - 4);  // wing
    cairo_curve_to(cr, x - 10, y - 16, x + 14, y - 10, x + 18, y + 2);
    cairo_curve_to(cr, x + 6, y + 10, x - 14, y + 10, x - 24, y - 4);
    cairo_close_path(cr);
    c.outline();
    // The beak is drawn before the head, which reaches to x + 43 and so covers the beak's base at
    // x + 38.
    c.polygon({{x + 38, y - 33}, {x + 60, y - 27}, {x + 38, y - 21}});  // beak
    c.outline();
    c.ellipse(x + 26, y - 27, 17, 16);  // head
    c.outline();
    c.dot(x + 30, y - 32, 3.2);
}

void bulrush(Canvas& c, double x, double foot, double height, double lean) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, x, foot);
    cairo_curve_to(cr, x, foot - height * 0.5, x + lean * 0.5, foot - height * 0.8, x + lean, foot - height);
    c.ink(3);
    // The head follows the bend with 85% of the lean at 82% of the height: height 110 and lean
    // -9.6 put it about 8 left of the foot and 90 above it.
    c.ellipse(x + lean * 0.85, foot - height * 0.82, 8, 20, lean * 0.8);
    c.outline();
}

}  // namespace

void drawWeepingWillow(Canvas& c) {
    sun(c, 590, 62, 28);
    cloud(c, 420, 50, 110);
    cloud(c, 560, 150, 70);
    bird(c, 470, 120, 22);
    bird(c, 505, 105, 16);

    ground(c, {{-5, 252}, {150, 226}, {330, 258}, {500, 232}, {665, 250}});
    ground(c, {{-5, 304}, {200, 294}, {420, 306}, {665, 296}}, {40, 330, 620});

    // The pond, with lily pads, a flower and ripples.
    c.ellipse(430, 388, 210, 54);
    c.outline();
    cairo_t* cr = c.cr();
    for (const Pt& r : std::vector<Pt>{{330, 375}, {560, 400}, {400, 420}, {270, 405}}) {
        cairo_move_to(cr, r.x - 22, r.y);
        cairo_curve_to(cr, r.x - 8, r.y - 5, r.x + 8, r.y - 5, r.x + 22, r.y);
    }
    c.ink(2.2);
    lilyPad(c, 290, 398, 40, 15, -60);
    lilyPad(c, 360, 414, 30, 12, 200);
    lilyPad(c, 548, 416, 40, 13, 230);
    daisy(c, 548, 400, 29, 5, -90);
    frog(c, 290, 384);

    // The willow: curtains behind the trunk, the trunk, the crown, curtains in front.
    Rng rng(7);
    for (int i = 0; i < 13; ++i) {
        double x = 45 + 26 * i;
        // Half a sine wave makes the hem hang lowest in the middle: about 285 at both ends and 320
        // at the centre, give or take 8.
        double bottom = 285 + 35 * std::sin(kPi * i / 12) + rng.uniform(-8, 8);
        strand(c, x, 140, bottom, 28, rng.uniform(-6, 10));
    }
    c.smooth({{146, 340}, {172, 324}, {182, 268}, {186, 210}, {166, 150}, {234, 150}, {214, 210}, {218, 268},
              {228, 324}, {256, 340}},
             true);
    c.outline();
    cairo_move_to(cr, 196, 250);  // bark
    cairo_curve_to(cr, 192, 270, 194, 290, 190, 306);
    cairo_move_to(cr, 206, 286);
    cairo_curve_to(cr, 208, 300, 206, 312, 210, 324);
    c.ink(2.2);
    // The three clumps are gathered into one path and outlined as a union, so no lines show where
    // they overlap. They follow the trunk to hide its top.
    c.wavy(200, 110, 150, 60, 0, 12, 0.04);
    c.wavy(105, 140, 80, 42, 0, 7, 0.06);
    c.wavy(295, 140, 80, 42, 0, 7, 0.06, 1);
    c.outlineUnion();
    for (int i = 0; i < 12; ++i) {
        double x = 58 + 26 * i;
        // This drops the strands at 188 and 214 and keeps those at 162 and 240. It comes before
        // the random draws, so skipped strands use none up.
        if (x > 165 && x < 235) continue;  // leave the trunk in view
        double bottom = 250 + 45 * std::sin(kPi * (i + 0.5) / 12) + rng.uniform(-8, 8);
        strand(c, x, 132, bottom, 26, rng.uniform(-8, 8));
    }
    for (double x : {100.0, 138.0, 262.0, 300.0}) strand(c, x, 112, 200 + rng.uniform(-6, 6), 24, rng.uniform(-4, 6));

    duck(c, 470, 388);
    daisy(c, 64, 398, 30, 6, 15);
    daisy(c, 150, 426, 27, 5, -90);
    butterfly(c, 452, 182, 28, 15);

    // Bulrushes and tall leaves at the near end of the pond.
    for (const Pt& b : std::vector<Pt>{{612, 372}, {628, 378}, {644, 370}}) bulrush(c, b.x, b.y + 20, 110 - (b.x - 612), (b.x - 628) * 0.6);
    leaf(c, 598, 404, -100, 96, 24, false);
    leaf(c, 640, 408, -72, 84, 24, false);
}

}  // namespace artwork::page
