// Pansies in front of a garden fence: five big ruffled flowers with their smiling faces,
// heart-shaped leaves, and a butterfly visiting.
#include <cmath>

#include "page_pictures.h"

namespace artwork::page {
namespace {

void stem(Canvas& c, Pt top, Pt foot, double w) {
    // The foot is 1.4 times as wide as the top, so a stem of width 12 spreads to 16.8 at the
    // ground.
    c.polygon({{top.x - w / 2, top.y}, {top.x + w / 2, top.y}, {foot.x + w * 0.7, foot.y}, {foot.x - w * 0.7, foot.y}});
    c.outline();
}

void pansyLeaf(Canvas& c, double x, double y, double angleDeg, double len) {
    // (x, y) is where the leaf grows from, so its centre lies half a length along the angle. y
    // runs downwards, so negative angles point up: length 90 at -160 degrees from (120, 372) puts
    // the centre near (78, 357).
    c.wavy(x + len * 0.5 * std::cos(angleDeg * kPi / 180), y + len * 0.5 * std::sin(angleDeg * kPi / 180), len * 0.5,
           len * 0.3, angleDeg, 7, 0.05);
    c.outline();
    cairo_t* cr = c.cr();
    {
        Local l(c, x, y, angleDeg);
        cairo_move_to(cr, len * 0.1, 0);
        cairo_line_to(cr, len * 0.78, 0);
    }
    c.ink(2.2);
}

void pansy(Canvas& c, double cx, double cy, double r, double tilt) {
    // All offsets below are fractions of r in the flower's own tilted frame, so the petals and
    // face keep their places at any size or tilt.
    Local l(c, cx, cy, tilt);
    // Back petals, side petals, then the broad lower petal in front.
    c.wavy(-r * 0.36, -r * 0.42, r * 0.52, r * 0.48, -25, 5, 0.05);
    c.outline();
    c.wavy(r * 0.36, -r * 0.42, r * 0.52, r * 0.48, 25, 5, 0.05, 1);
    c.outline();
    c.wavy(-r * 0.52, r * 0.08, r * 0.44, r * 0.36, 15, 5, 0.05, 2);
    c.outline();
    c.wavy(r * 0.52, r * 0.08, r * 0.44, r * 0.36, -15, 5, 0.05, 3);
    c.outline();
    c.wavy(0, r * 0.46, r * 0.6, r * 0.44, 0, 6, 0.05);
    c.outline();
    // The dark "face" marks on the three front petals.
    c.wavy(0, r * 0.32, r * 0.34, r * 0.25, 0, 4, 0.08);
    c.outline();
    c.ellipse(-r * 0.42, r * 0.06, r * 0.2, r * 0.15, 15);
    c.outline();
    c.ellipse(r * 0.42, r * 0.06, r * 0.2, r * 0.15, -15);
    c.outline();
    // The eye goes last because it overlaps the lower mark, which reaches up to about 0.07r while
    // the eye reaches down to 0.18r.
    c.ellipse(0, r * 0.06, r * 0.13, r * 0.12);
    c.outline();
}

void ladybird(Canvas& c, double x, double y, double angleDeg) {
    Local l(c, x, y, angleDeg);
    cairo_t* cr = c.cr();
    // The head spans 15 to 33 along the body's axis and the body ends at 24, so the body must
    // follow to cover the back of the head.
    c.ellipse(24, 0, 9, 9);  // head, solid like the real thing
    c.inkFill();
    c.ellipse(0, 0, 24, 18);
    c.outline();
    cairo_move_to(cr, 22, 0);  // where the wing cases meet
    cairo_line_to(cr, -24, 0);
    c.ink();
    for (const Pt& s : {Pt{8, -8}, Pt{-8, -9}, Pt{0, -4}, Pt{8, 8}, Pt{-8, 9}, Pt{0, 4}})
        if (s.x != 0) c.dot(s.x, s.y, 3.5);
    for (int side : {-1, 1}) {
        // The feelers start inside the solid head, so no gap shows at their roots.
        cairo_move_to(cr, 30, side * 4);
        cairo_line_to(cr, 38, side * 10);
    }
    c.ink(2);
}

}  // namespace

void drawPansies(Canvas& c) {
    sun(c, 598, 58, 26);
    cloud(c, 190, 52, 110);
    cloud(c, 420, 40, 70);

    // The fence: two rails, then the pickets standing in front of them.
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, -5, 170, 670, 24);
    c.outline();
    cairo_rectangle(cr, -5, 300, 670, 24);
    c.outline();
    for (int i = 0; i < 11; ++i) {
        // Pickets 44 wide at a pitch of 62 leave gaps of 18 where the rails show.
        double x = -24 + 62 * i;
        c.polygon({{x, 380}, {x, 134}, {x + 22, 112}, {x + 44, 134}, {x + 44, 380}});
        c.outline();
    }
    ground(c, {{-5, 372}, {170, 362}, {350, 374}, {520, 364}, {665, 372}});

    butterfly(c, 470, 96, 30, 20);

    // Stems come before blossoms so the petals hide their tops: the first starts at y 240, while
    // its flower reaches down to about 270.
    stem(c, {100, 240}, {120, 380}, 12);
    stem(c, {330, 220}, {320, 380}, 12);
    stem(c, {560, 230}, {540, 380}, 12);
    stem(c, {190, 340}, {205, 400}, 12);
    stem(c, {478, 345}, {460, 400}, 12);

    pansyLeaf(c, 120, 372, -160, 90);
    pansyLeaf(c, 122, 372, -30, 80);
    pansyLeaf(c, 320, 376, -150, 86);
    pansyLeaf(c, 322, 376, -25, 90);
    pansyLeaf(c, 540, 372, -155, 84);
    pansyLeaf(c, 542, 372, -20, 82);
    pansyLeaf(c, 205, 412, -10, 78);
    pansyLeaf(c, 460, 412, -170, 78);
    pansyLeaf(c, 40, 420, -20, 70);
    pansyLeaf(c, 620, 420, -160, 70);

    ladybird(c, 598, 404, -20);
    pansy(c, 100, 215, 62, -8);
    pansy(c, 330, 196, 70, 4);
    pansy(c, 560, 208, 62, 10);
    pansy(c, 192, 322, 56, -4);
    pansy(c, 476, 328, 56, 6);

}

}  // namespace artwork::page
