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

}  // namespace

void drawDogwood(Canvas& c) {
    sun(c, 72, 70, 30);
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
    branch(c, {330, 310}, {332, 230}, 17, 13);
    branch(c, {326, 250}, {232, 196}, 12, 5);
    branch(c, {338, 246}, {440, 190}, 12, 5);
    branch(c, {331, 236}, {318, 160}, 10, 5);
    branch(c, {380, 222}, {404, 150}, 7, 4);
    branch(c, {280, 224}, {260, 160}, 7, 4);
    c.outlineUnion();

    // Leaves reaching out past the crown's edge, each pointing away from the middle.
    static const Pt leaves[] = {{150, 170}, {205, 115}, {275, 72},  {350, 62},  {420, 80},  {500, 135},
                                {540, 190}, {505, 250}, {160, 245}, {235, 272}, {420, 280}};
    for (const Pt& l : leaves) {
        double a = std::atan2(l.y - 200, l.x - 335) * 180 / kPi;
        leaf(c, l.x, l.y, a, 48, 24);
    }

    static const Pt flowers[] = {{190, 165}, {250, 125}, {305, 95},  {368, 92},  {428, 118}, {478, 160},
                                 {512, 205}, {450, 218}, {392, 180}, {332, 150}, {272, 180}, {212, 224},
                                 {282, 250}, {358, 258}, {428, 262}, {165, 208}};
    Rng rng(4);
    for (const Pt& f : flowers) blossom(c, f.x, f.y, rng.uniform(24, 28), rng.uniform(0, 90));

    // Grass and a few little flowers at the foot of the hill.
    daisy(c, 90, 422, 28, 6, 10);
    daisy(c, 460, 424, 26, 6, 30);
    daisy(c, 585, 420, 28, 6, 0);
    butterfly(c, 590, 280, 30, 15);
}

}  // namespace artwork::page
