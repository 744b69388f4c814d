// A weeping willow beside a pond: long hanging curtains of leaves, a duck swimming among lily
// pads, bulrushes at the water's edge, hills and sky behind.
#include <cmath>

#include "page_pictures.h"

namespace artwork::page {
namespace {

// One hanging curtain of willow leaves, from its top down to a pointed tip that sways aside.
void strand(Canvas& c, double x, double top, double bottom, double w, double sway) {
    const double len = bottom - top;
    c.smooth({{x - w / 2, top},
              {x - w * 0.48 + sway * 0.2, top + len * 0.35},
              {x - w * 0.38 + sway * 0.6, top + len * 0.7},
              {x + sway, bottom},
              {x + w * 0.38 + sway * 0.6, top + len * 0.7},
              {x + w * 0.48 + sway * 0.2, top + len * 0.35},
              {x + w / 2, top},
              {x, top - 10}},
             true);
    c.outline();
}

void lilyPad(Canvas& c, double x, double y, double rx, double ry, double notchDeg) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    const double a = notchDeg * kPi / 180;
    cairo_move_to(cr, 0, 0);
    cairo_arc(cr, 0, 0, 1, a + 0.3, a - 0.3 + 2 * kPi);
    cairo_close_path(cr);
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
    lilyPad(c, 300, 395, 36, 14, -60);
    lilyPad(c, 350, 412, 30, 12, 200);
    lilyPad(c, 590, 380, 34, 13, 230);
    daisy(c, 298, 386, 24, 6, -90);

    // The willow: curtains behind the trunk, the trunk, the crown, curtains in front.
    Rng rng(7);
    for (int i = 0; i < 11; ++i) {
        double x = 52 + 30 * i;
        double bottom = 270 + 40 * std::sin(kPi * i / 10) + rng.uniform(-8, 8);
        strand(c, x, 150, bottom, 32, rng.uniform(-6, 10));
    }
    c.polygon({{150, 338}, {176, 318}, {186, 200}, {214, 200}, {222, 318}, {250, 338}});
    c.polygon({{190, 230}, {150, 160}, {162, 154}, {200, 215}});
    c.polygon({{210, 230}, {248, 160}, {236, 154}, {200, 215}});
    c.outlineUnion();
    c.ellipse(200, 112, 150, 62);
    c.ellipse(110, 140, 80, 44);
    c.ellipse(290, 140, 80, 44);
    c.outlineUnion();
    for (int i = 0; i < 10; ++i) {
        double x = 67 + 30 * i;
        if (x > 160 && x < 240) continue;  // leave the trunk in view
        double bottom = 250 + 50 * std::sin(kPi * (i + 0.5) / 10) + rng.uniform(-8, 8);
        strand(c, x, 140, bottom, 30, rng.uniform(-8, 8));
    }
    for (double x : {120.0, 150.0, 250.0, 280.0}) strand(c, x, 126, 205 + (x > 200 ? 4 : 0), 28, 4);

    duck(c, 470, 388);

    // Bulrushes and tall leaves at the near end of the pond.
    for (const Pt& b : std::vector<Pt>{{612, 372}, {628, 378}, {644, 370}}) bulrush(c, b.x, b.y + 20, 110 - (b.x - 612), (b.x - 628) * 0.6);
    leaf(c, 598, 404, -100, 96, 24, false);
    leaf(c, 640, 408, -72, 84, 24, false);
}

}  // namespace artwork::page
