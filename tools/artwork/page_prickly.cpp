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
    // Spines: tufts of three short prickles in staggered rows across the pad, pointing away
    // from its middle.
    cairo_t* cr = c.cr();
    const double a = p.angle * kPi / 180;
    for (int row = -2; row <= 2; ++row) {
        for (int col = -2; col <= 2; ++col) {
            double u = (col + (row % 2 ? 0.5 : 0)) * 0.42, v = row * 0.3;
            if (u * u + v * v > 0.5) continue;
            double lx = u * p.rx, ly = v * p.ry;
            double x = p.x + lx * std::cos(a) - ly * std::sin(a), y = p.y + lx * std::sin(a) + ly * std::cos(a);
            double out = (u == 0 && v == 0) ? -kPi / 2 : std::atan2(y - p.y, x - p.x);
            for (double d : {-0.6, 0.0, 0.6}) {
                cairo_move_to(cr, x + 2 * std::cos(out + d), y + 2 * std::sin(out + d));
                cairo_line_to(cr, x + 7 * std::cos(out + d), y + 7 * std::sin(out + d));
            }
        }
    }
    c.ink(1.6);
}

// A fruit standing on the pad's rim, `deg` degrees round from the top: round at the top
// with a little crown, narrowing to where it grows.
void fruit(Canvas& c, const Pad& p, double deg) {
    Pt at = rim(p, deg, 0.96);
    double along = p.angle + deg;
    cairo_t* cr = c.cr();
    {
        Local l(c, at.x, at.y, along);
        cairo_move_to(cr, 0, 4);
        cairo_curve_to(cr, -12, 0, -18, -20, -12, -32);
        cairo_line_to(cr, -6, -38);
        cairo_line_to(cr, -3, -33);
        cairo_line_to(cr, 0, -38);
        cairo_line_to(cr, 3, -33);
        cairo_line_to(cr, 6, -38);
        cairo_line_to(cr, 12, -32);
        cairo_curve_to(cr, 18, -20, 12, 0, 0, 4);
        cairo_close_path(cr);
    }
    c.outline();
    {
        Local l(c, at.x, at.y, along);
        for (const Pt& d : {Pt{-5, -14}, Pt{5, -20}, Pt{3, -8}}) c.dot(d.x, d.y, 1.6);
    }
}

void saguaro(Canvas& c, double x, double foot, double h) {
    cairo_t* cr = c.cr();
    auto column = [&](double cx, double top, double bottom, double w) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, top + w / 2, w / 2, kPi, 2 * kPi);
        cairo_line_to(cr, cx + w / 2, bottom);
        cairo_line_to(cr, cx - w / 2, bottom);
        cairo_close_path(cr);
    };
    column(x, foot - h, foot + 10, 22);
    column(x - 24, foot - h * 0.72, foot - h * 0.34, 16);
    column(x + 24, foot - h * 0.82, foot - h * 0.44, 16);
    cairo_rectangle(cr, x - 26, foot - h * 0.42, 20, 14);
    cairo_rectangle(cr, x + 6, foot - h * 0.52, 20, 14);
    c.outlineUnion();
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

// A tortoise walking to the right; (x, y) is the middle of the foot of its shell.
void tortoise(Canvas& c, double x, double y) {
    cairo_t* cr = c.cr();
    for (double lx : {-30.0, 26.0}) {
        c.ellipse(x + lx, y + 16, 12, 10);
        c.outline();
    }
    c.polygon({{x - 46, y + 2}, {x - 62, y + 8}, {x - 44, y + 10}});  // tail
    c.outline();
    c.ellipse(x + 58, y - 10, 18, 14, -10);
    c.outline();
    c.dot(x + 64, y - 15, 2.8);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + 60, y - 10, 9, kPi * 0.15, kPi * 0.6);
    c.ink(2);
    // The shell: a dome with a middle plate and plates around it.
    auto dome = [&] {
        cairo_new_sub_path(cr);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 52, 46);
        cairo_arc(cr, 0, 0, 1, kPi, 2 * kPi);
        cairo_restore(cr);
        cairo_close_path(cr);
    };
    dome();
    c.outline();
    std::vector<Pt> plate{{x - 16, y - 15}, {x - 26, y - 25}, {x - 11, y - 33}, {x + 11, y - 33}, {x + 26, y - 25}, {x + 16, y - 15}};
    cairo_save(cr);
    dome();
    cairo_clip(cr);
    for (size_t i = 0; i < plate.size(); ++i) {
        const Pt& p = plate[i];
        double dx = p.x - x, dy = p.y - (y - 24);
        cairo_move_to(cr, p.x, p.y);
        cairo_line_to(cr, p.x + dx * 3, p.y + dy * 3);
    }
    c.ink();
    cairo_restore(cr);
    c.polygon(plate);
    c.outline();
    cairo_rectangle(cr, x - 56, y, 112, 13);  // the rim
    c.outline();
}

}  // namespace

void drawPricklyPear(Canvas& c) {
    sun(c, 76, 72, 30);
    cloud(c, 470, 58, 120);
    cloud(c, 250, 42, 70);
    bird(c, 580, 120, 24);
    bird(c, 612, 96, 18);

    mesa(c, {{-5, 340}, {-5, 262}, {24, 250}, {140, 250}, {168, 270}, {190, 340}}, {280, 308});
    saguaro(c, 96, 336, 100);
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
    daisy(c, f.x + 6, f.y - 4, 30, 6, 0);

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
    daisy(c, 560, 352, 30, 5, -90);

    tortoise(c, 118, 426);
    c.wavy(226, 428, 30, 16, 10, 3, 0.08);
    c.outline();
    c.wavy(440, 416, 34, 18, -5, 3, 0.07);
    c.outline();
}

}  // namespace artwork::page
