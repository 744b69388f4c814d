// Holly: two sprigs of prickly leaves and berries tied with a bow, a robin in the snow and
// snowflakes falling.
#include <cmath>

#include "page_pictures.h"

namespace artwork::page {
namespace {

// A holly leaf from its stalk along the angle: four spikes down each side and one at the tip.
void hollyLeaf(Canvas& c, double x, double y, double angleDeg, double len, double width) {
    // Half the leaf's width at fraction t of its length. The power below 1 fattens the ends: at t
    // = 0.2 it gives 0.73 of the full half width, where a plain sine gives 0.59.
    auto half = [&](double t) { return width / 2 * std::pow(std::sin(kPi * t), 0.6); };
    static const double stops[] = {0, 0.2, 0.42, 0.63, 0.83, 1};  // stalk, four spikes, tip
    cairo_t* cr = c.cr();
    {
        Local l(c, x, y, angleDeg);
        cairo_move_to(cr, 0, 0);
        // Up one side from the stalk to the tip, then back down the other; each stretch
        // between two spikes curves inwards.
        for (int side : {-1, 1}) {
            // The second pass reads the stops backwards, 1 to 0.83 first and 0.2 to 0 last, so it
            // picks up at the tip where the first pass ended and the outline is one unbroken path.
            for (int k = 1; k <= 5; ++k) {
                double t0 = side < 0 ? stops[k - 1] : stops[6 - k];
                double t1 = side < 0 ? stops[k] : stops[5 - k];
                double mid = (t0 + t1) / 2;
                // Both control points share one spot at 0.62 of the half width, while spikes reach
                // 1.12, which pulls the edge in between them. For length 100 and width 46 the
                // first stretch bends towards (10, -7.0) and ends in a spike at (23, -18.7).
                double vx = mid * len, vy = side * half(mid) * 0.62;
                bool spike = t1 > 0 && t1 < 1;
                // Spikes lean towards the tip by 3% of the length; the stalk and the tip stay on
                // the axis so that the two sides meet.
                double ex = t1 * len + (spike ? len * 0.03 : 0);
                double ey = spike ? side * half(t1) * 1.12 : 0;
                cairo_curve_to(cr, vx, vy, vx, vy, ex, ey);
            }
        }
        cairo_close_path(cr);
    }
    c.outline();
    {
        Local l(c, x, y, angleDeg);
        cairo_move_to(cr, len * 0.04, 0);
        cairo_curve_to(cr, len * 0.3, -width * 0.04, len * 0.6, -width * 0.04, len * 0.86, 0);
    }
    c.ink(2.2);
}

void berry(Canvas& c, double x, double y, double r) {
    c.ellipse(x, y, r, r);
    c.outline();
    cairo_t* cr = c.cr();
    cairo_new_sub_path(cr);
    // From 189 to 261 degrees with y downwards: a short gleam at the upper left.
    cairo_arc(cr, x, y, r * 0.55, kPi * 1.05, kPi * 1.45);
    c.ink(2.2);
}

void berries(Canvas& c, double x, double y, double r, int count, double angleDeg) {
    for (int i = 0; i < count; ++i) {
        // Centres lie 1.05 r from the middle: three berries of r = 13 are about 23.6 apart, less
        // than two radii, so later ones partly cover earlier ones.
        double a = (angleDeg + 360.0 * i / count) * kPi / 180;
        berry(c, x + r * 1.05 * std::cos(a), y + r * 1.05 * std::sin(a), r);
    }
    // A ring of four or more leaves a gap in the middle, so one more berry goes on top: a count of
    // 4 draws five.
    if (count >= 4) berry(c, x, y, r);
}

void snowflake(Canvas& c, double x, double y, double r) {
    cairo_t* cr = c.cr();
    for (int i = 0; i < 3; ++i) {
        // Three strokes through the centre, at 30, 90 and 150 degrees, make six arms and enclose
        // no area.
        double a = kPi / 3 * i + kPi / 6;
        cairo_move_to(cr, x - r * std::cos(a), y - r * std::sin(a));
        cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
    }
    c.ink(2.2);
}

void snowman(Canvas& c, double x, double y, double k) {  // (x, y): where he stands; k: size
    cairo_t* cr = c.cr();
    // Offsets from his foot grow with k, and so do the radii in ball(), but line widths and dot
    // sizes stay in page pixels. At k = 1.25 the hat's top, 188 up, lands 235 pixels above y.
    auto at = [&](double dx, double dy) { return Pt{x + dx * k, y + dy * k}; };
    for (int side : {-1, 1}) {  // twig arms
        Pt a = at(side * 20, -92), b = at(side * 56, -118), f = at(side * 44, -110), g = at(side * 50, -128);
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        cairo_move_to(cr, f.x, f.y);
        cairo_line_to(cr, g.x, g.y);
    }
    c.ink(3);
    auto ball = [&](double dy, double rx, double ry) {
        Pt m = at(0, dy);
        c.ellipse(m.x, m.y, rx * k, ry * k);
        c.outline();
    };
    // Built from the bottom up, so the middle ball covers the top of the lowest one and the inner
    // ends of the arms, drawn earlier.
    ball(-34, 38, 36);
    ball(-92, 28, 27);
    ball(-136, 20, 19);
    ball(-116, 25, 7.5);  // scarf
    c.polygon({at(6, -114), at(22, -84), at(10, -80), at(-2, -112)});
    c.outline();
    c.polygon({at(-26, -156), at(26, -156), at(26, -149), at(-26, -149)});  // hat brim
    c.outline();
    // Reaches one unit below the brim's top edge, so the two rims overlap and leave no sliver
    // between them.
    c.polygon({at(-16, -188), at(16, -188), at(16, -155), at(-16, -155)});  // hat
    c.outline();
    c.polygon({at(-16, -166), at(16, -166), at(16, -156), at(-16, -156)});  // hat band
    c.outline();
    c.polygon({at(2, -138), at(26, -133), at(2, -129)});  // carrot nose
    c.outline();
    for (int side : {-1, 1}) {
        Pt e = at(side * 7.5, -142);
        c.dot(e.x, e.y, 2.8);
    }
    for (int i = -2; i <= 2; ++i) {
        // The outer dots sit 3 units higher than the middle one, which turns the row into a smile.
        Pt m = at(i * 4.5, -124 - std::abs(i) * 1.5);
        c.dot(m.x, m.y, 1.8);
    }
    for (int i = 0; i < 3; ++i) {
        Pt b = at(0, -104 + i * 14);
        c.dot(b.x, b.y, 3);
    }
}

void robin(Canvas& c, double x, double y) {
    cairo_t* cr = c.cr();
    for (double lx : {x - 8.0, x + 14.0}) {  // legs and toes, clear of the ground
        // The legs start inside the body, which is painted later and hides their tops.
        cairo_move_to(cr, lx, y + 26);
        cairo_line_to(cr, lx - 2, y + 40);
        cairo_move_to(cr, lx - 2, y + 40);
        cairo_line_to(cr, lx - 10, y + 44);
        cairo_move_to(cr, lx - 2, y + 40);
        cairo_line_to(cr, lx + 6, y + 44);
    }
    c.ink(2.6);
    c.polygon({{x - 30, y - 8}, {x - 70, y - 26}, {x - 66, y + 2}, {x - 26, y + 12}});  // tail
    c.outline();
    // A lambda because the same ellipse is needed three times, and painting or clipping uses the
    // path up.
    auto body = [&] { c.ellipse(x, y, 42, 30, -12); };
    body();
    c.outline();
    // The red breast fills the front of the body; the body's rim is drawn again over it.
    cairo_save(cr);
    body();
    // The breast reaches x + 64, well past the body's front; the clip cuts it off there until the
    // restore.
    cairo_clip(cr);
    c.ellipse(x + 34, y + 2, 30, 28);
    c.outline();
    cairo_restore(cr);
    // The breast's paper has covered the inner half of the body's rim. Only a stroke repairs it,
    // as outline() would paint over the breast.
    body();
    c.ink();
    c.ellipse(x - 10, y - 6, 24, 12, -18);  // wing
    c.outline();
    // Its base lies inside the head's circle, so the head, drawn next, covers the join.
    c.polygon({{x + 52, y - 36}, {x + 68, y - 30}, {x + 52, y - 26}});  // beak
    c.outline();
    c.ellipse(x + 36, y - 32, 20, 19);  // head
    c.outline();
    c.dot(x + 42, y - 36, 3.5);
}

}  // namespace

void drawHolly(Canvas& c) {
    static const Pt flakes[] = {{40, 40},  {120, 95},  {28, 178},  {610, 40},  {630, 200}, {470, 35},
                                {26, 250}, {626, 282}, {160, 232}, {510, 210}, {250, 28},  {420, 60}};
    double r = 9;
    for (const Pt& f : flakes) {
        snowflake(c, f.x, f.y, r);
        // Sizes cycle without random numbers: 9, 10.5, 12, 13.5, then 8, 9.5, 11, 12.5 and back to
        // 8.
        r = r > 12 ? 8 : r + 1.5;
    }
    star(c, 206, 34, 16, 0);
    star(c, 560, 122, 15, 14);
    star(c, 28, 110, 13, -10);
    ground(c, {{-5, 398}, {140, 388}, {320, 402}, {500, 390}, {665, 400}});

    cairo_t* cr = c.cr();
    // Twigs of the two sprigs, from the bow up to the corners.
    cairo_move_to(cr, 330, 300);
    cairo_curve_to(cr, 280, 240, 220, 170, 150, 110);
    cairo_move_to(cr, 330, 300);
    cairo_curve_to(cr, 380, 240, 440, 160, 520, 100);
    cairo_move_to(cr, 330, 300);
    cairo_curve_to(cr, 330, 240, 330, 180, 332, 120);
    // All three twigs go down in one stroke before the leaves and berries, which cover parts of
    // them.
    c.ink(5);

    struct LeafAt {
        double x, y, angle, len;
    };
    // Angles are in degrees with y downwards, so -90 points straight up. Later entries overlap
    // earlier ones, so reordering them changes which leaf lies in front.
    static const LeafAt leaves[] = {
        {150, 110, -150, 100}, {150, 110, -95, 92},  {200, 155, 148, 100}, {210, 160, -70, 100},
        {262, 215, 175, 110},  {272, 222, -110, 96}, {520, 100, -30, 100}, {520, 100, -80, 92},
        {468, 140, 20, 108},   {458, 145, -105, 98}, {405, 205, 5, 110},   {398, 210, -75, 96},
        {332, 125, -60, 96},   {332, 125, -120, 96}, {331, 190, -150, 90}, {331, 190, -30, 90},
    };
    for (const LeafAt& l : leaves) hollyLeaf(c, l.x, l.y, l.angle, l.len, l.len * 0.46);

    // Berries come after the leaves to hide the points where stalks meet: this cluster sits over
    // the two leaves that start at (150, 110).
    berries(c, 150, 108, 13, 3, -60);
    berries(c, 520, 98, 13, 3, 10);
    berries(c, 332, 120, 14, 3, 30);
    berries(c, 236, 186, 12, 3, 100);
    berries(c, 432, 172, 12, 3, 80);
    berries(c, 330, 262, 15, 4, 45);

    // The bow that ties the sprigs.
    c.polygon({{322, 305}, {284, 372}, {300, 366}, {306, 384}, {334, 310}});
    c.outline();
    c.polygon({{338, 305}, {376, 372}, {360, 366}, {354, 384}, {326, 310}});
    c.outline();
    // Both loops start at (330, 300), behind the knot.
    c.smooth({{330, 300}, {300, 270}, {262, 272}, {254, 300}, {270, 322}, {300, 316}}, true);
    c.outline();
    c.smooth({{330, 300}, {360, 270}, {398, 272}, {406, 300}, {390, 322}, {360, 316}}, true);
    c.outline();
    // The knot has to come last: it spans y 287 to 317 and hides where tails, loops and twigs run
    // together.
    c.ellipse(330, 302, 17, 15);
    c.outline();

    robin(c, 540, 340);
    snowman(c, 86, 414, 1.25);
}

}  // namespace artwork::page
