// A dogwood tree in flower on a spring hill: a leafy crown covered in four-petalled
// blossoms, a sun and clouds, and a few flowers in the grass.
#include <algorithm>
#include <cmath>

#include "page_pictures.h"

namespace artwork::page {
namespace {

// One petal of a dogwood blossom: broad, with the little notch at its tip.
void bract(Canvas& c, double cx, double cy, double angleDeg, double len) {
    const double w = len * 0.9;
    cairo_t* cr = c.cr();
    {
        Local l(c, cx, cy, angleDeg);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, len * 0.1, w * 0.5, len * 0.62, w * 0.62, len * 0.96, w * 0.22);
        cairo_line_to(cr, len * 0.8, 0);
        cairo_line_to(cr, len * 0.96, -w * 0.22);
        cairo_curve_to(cr, len * 0.62, -w * 0.62, len * 0.1, -w * 0.5, 0, 0);
        cairo_close_path(cr);
    }
    c.outline();
}

void blossom(Canvas& c, double cx, double cy, double r, double angleDeg) {
    for (int i = 0; i < 4; ++i) bract(c, cx, cy, angleDeg + 90 * i, r);
    const double middle = std::max(r * 0.34, 9.5);  // big enough to colour on its own
    c.ellipse(cx, cy, middle, middle);
    c.outline();
}

void branch(Canvas& c, Pt from, Pt to, double w0, double w1) {
    double dx = to.x - from.x, dy = to.y - from.y, len = std::hypot(dx, dy);
    double nx = -dy / len, ny = dx / len;
    c.polygon({{from.x + nx * w0, from.y + ny * w0},
               {to.x + nx * w1, to.y + ny * w1},
               {to.x - nx * w1, to.y - ny * w1},
               {from.x - nx * w0, from.y - ny * w0}});
}

// A rabbit sitting in the grass, looking to the right.
void bunny(Canvas& c, double x, double y) {
    c.ellipse(x + 18, y - 62, 8, 24, -12);  // ears
    c.outline();
    c.ellipse(x + 36, y - 60, 8, 24, 14);
    c.outline();
    c.ellipse(x - 34, y - 8, 11, 11);  // tail
    c.outline();
    c.ellipse(x, y, 36, 28);
    c.outline();
    c.ellipse(x + 28, y - 28, 22, 20);
    c.outline();
    c.ellipse(x + 26, y + 24, 14, 7);  // front paw
    c.outline();
    c.dot(x + 36, y - 32, 3);
    c.dot(x + 45, y - 24, 2.8);
    cairo_t* cr = c.cr();
    for (double dy : {-4.0, 3.0}) {
        cairo_move_to(cr, x + 52, y - 23 + dy * 0.3);
        cairo_line_to(cr, x + 68, y - 23 + dy);
    }
    c.ink(1.8);
}

}  // namespace

void drawDogwood(Canvas& c) {
    sun(c, 70, 68, 28);
    cloud(c, 560, 62, 120);
    cloud(c, 196, 48, 80);
    bird(c, 470, 40, 26);
    bird(c, 505, 100, 20);

    ground(c, {{-5, 352}, {110, 332}, {230, 350}, {390, 342}, {520, 322}, {665, 340}});
    ground(c, {{-5, 398}, {160, 382}, {330, 392}, {500, 380}, {665, 394}}, {40, 130, 235, 420, 540, 620});

    // The crown first, so the branches and blossoms lie on it.
    c.ellipse(222, 196, 100, 66);
    c.ellipse(330, 140, 124, 82);
    c.ellipse(440, 190, 104, 70);
    c.ellipse(300, 238, 112, 48);
    c.ellipse(382, 240, 104, 48);
    c.outlineUnion();

    // Trunk and limbs as one silhouette, roots spread into the grass.
    c.polygon({{298, 398}, {312, 380}, {315, 250}, {345, 250}, {348, 380}, {364, 398}});
    // Each limb ends under a blossom.
    branch(c, {330, 310}, {332, 236}, 17, 13);
    branch(c, {326, 250}, {262, 168}, 12, 5);
    branch(c, {338, 246}, {422, 176}, 12, 5);
    branch(c, {331, 236}, {342, 160}, 10, 5);
    branch(c, {300, 222}, {182, 172}, 8, 4);
    branch(c, {372, 214}, {496, 186}, 8, 4);
    c.outlineUnion();

    // Leaves reaching out past the crown's edge, each pointing away from the middle.
    static const Pt leaves[] = {{150, 170}, {205, 115}, {275, 72},  {350, 62},  {420, 80},  {500, 135},
                                {540, 190}, {505, 250}, {160, 245}, {235, 272}, {420, 280}};
    for (const Pt& l : leaves) {
        double a = std::atan2(l.y - 200, l.x - 335) * 180 / kPi;
        leaf(c, l.x, l.y, a, 54, 30);
    }

    static const Pt flowers[] = {{258, 102}, {338, 92},  {418, 110}, {182, 172}, {262, 168}, {342, 160},
                                 {422, 176}, {496, 186}, {218, 240}, {300, 236}, {384, 244}, {460, 254}};
    Rng rng(4);
    for (const Pt& f : flowers) blossom(c, f.x + rng.uniform(-6, 6), f.y + rng.uniform(-6, 6), rng.uniform(31, 35), rng.uniform(0, 90));

    // Grass and a few little flowers at the foot of the hill.
    daisy(c, 80, 424, 32, 6, 10);
    bunny(c, 196, 416);
    daisy(c, 460, 426, 30, 6, 30);
    daisy(c, 585, 422, 32, 6, 0);
    butterfly(c, 590, 280, 30, 15);
}

}  // namespace artwork::page
