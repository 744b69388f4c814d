// A prickly pear cactus in the desert: round pads with their spines, fruit along the top
// edges and a flower, flat-topped hills behind, a little barrel cactus and rocks in front.
#include <cmath>

#include "page_pictures.h"

namespace artwork::page {
namespace {

struct Pad {
    double x, y, rx, ry, angle;
};

// A point on the pad's rim, `deg` degrees round from its top.
Pt rim(const Pad& p, double deg, double scale = 1) {
    double t = (deg - 90) * kPi / 180, a = p.angle * kPi / 180;
    double x = p.rx * scale * std::cos(t), y = p.ry * scale * std::sin(t);
    return {p.x + x * std::cos(a) - y * std::sin(a), p.y + x * std::sin(a) + y * std::cos(a)};
}

void pad(Canvas& c, const Pad& p) {
    c.ellipse(p.x, p.y, p.rx, p.ry, p.angle);
    c.outline();
    // Spines: a dot with two short prickles, in two rings inside the pad.
    cairo_t* cr = c.cr();
    for (int ring = 0; ring < 2; ++ring) {
        int n = ring == 0 ? 7 : 3;
        for (int i = 0; i < n; ++i) {
            Pt s = rim(p, 360.0 * i / n + ring * 40 + 20, ring == 0 ? 0.68 : 0.3);
            c.dot(s.x, s.y, 1.8);
            cairo_move_to(cr, s.x - 3, s.y - 3);
            cairo_line_to(cr, s.x - 7, s.y - 8);
            cairo_move_to(cr, s.x + 3, s.y - 3);
            cairo_line_to(cr, s.x + 7, s.y - 8);
        }
    }
    c.ink(1.8);
}

void fruit(Canvas& c, const Pad& p, double deg) {
    Pt at = rim(p, deg, 1.02);
    double along = p.angle + deg;  // the fruit stands out of the rim
    c.ellipse(at.x + 12 * std::sin(along * kPi / 180), at.y - 12 * std::cos(along * kPi / 180), 12, 16, along);
    c.outline();
    {
        Local l(c, at.x + 12 * std::sin(along * kPi / 180), at.y - 12 * std::cos(along * kPi / 180), along);
        cairo_t* cr = c.cr();
        cairo_move_to(cr, -7, -13);
        cairo_line_to(cr, -3, -19);
        cairo_line_to(cr, 0, -14);
        cairo_line_to(cr, 3, -19);
        cairo_line_to(cr, 7, -13);
    }
    c.ink(2.2);
}

void mesa(Canvas& c, const std::vector<Pt>& outlinePts, const std::vector<double>& layers) {
    c.polygon(outlinePts);
    c.outline();
    cairo_t* cr = c.cr();
    cairo_save(cr);
    c.polygon(outlinePts);
    cairo_clip(cr);
    for (double y : layers) {
        cairo_move_to(cr, -5, y);
        cairo_curve_to(cr, 200, y + 6, 400, y - 6, 665, y + 3);
    }
    c.ink();
    cairo_restore(cr);
}

}  // namespace

void drawPricklyPear(Canvas& c) {
    sun(c, 76, 72, 30);
    cloud(c, 470, 58, 120);
    cloud(c, 250, 42, 70);
    bird(c, 580, 120, 24);
    bird(c, 612, 96, 18);

    mesa(c, {{-5, 340}, {-5, 262}, {24, 250}, {140, 250}, {168, 270}, {190, 340}}, {280, 308});
    mesa(c, {{410, 340}, {440, 248}, {466, 236}, {600, 236}, {626, 250}, {665, 300}, {665, 340}}, {266, 298});
    ground(c, {{-5, 336}, {160, 328}, {330, 340}, {500, 330}, {665, 338}});

    static const Pad top[] = {{205, 134, 36, 50, -50}, {332, 118, 36, 52, -4}, {458, 126, 38, 52, 46}};
    static const Pad middle[] = {{262, 214, 44, 60, -36}, {402, 208, 46, 62, 30}};
    static const Pad base = {330, 298, 56, 72, 0};
    for (const Pad& p : top) pad(c, p);
    for (const Pad& p : middle) pad(c, p);
    pad(c, base);

    fruit(c, top[0], -20);
    fruit(c, top[0], 25);
    fruit(c, top[1], -25);
    fruit(c, top[1], 20);
    fruit(c, top[2], -20);
    fruit(c, top[2], 28);
    fruit(c, middle[0], -60);
    fruit(c, middle[1], 62);
    Pt f = rim(base, 60, 1.0);
    daisy(c, f.x + 6, f.y - 4, 26, 6, 0);

    ground(c, {{-5, 372}, {120, 380}, {300, 368}, {470, 384}, {665, 372}}, {40, 240, 640});

    // A little barrel cactus with its ribs, and a flower on top.
    c.ellipse(560, 392, 42, 36);
    c.outline();
    cairo_t* cr = c.cr();
    cairo_save(cr);
    c.ellipse(560, 392, 42, 36);
    cairo_clip(cr);
    for (double dx : {-22.0, 0.0, 22.0}) {
        cairo_move_to(cr, 560 + dx * 0.6, 352);
        cairo_curve_to(cr, 560 + dx * 1.4, 380, 560 + dx * 1.4, 405, 560 + dx, 430);
    }
    c.ink();
    cairo_restore(cr);
    daisy(c, 560, 354, 28, 5, -90);

    c.wavy(110, 410, 46, 24, 0, 3, 0.06);
    c.outline();
    c.wavy(168, 420, 30, 18, 10, 3, 0.08);
    c.outline();
    c.wavy(440, 416, 34, 18, -5, 3, 0.07);
    c.outline();
}

}  // namespace artwork::page
