// Flowers, leaves, suns, clouds and butterflies for the pictures of the intro, the ending and
// the icon (the landscape they stand in is landscape.h).
#pragma once
#include "draw_helpers.h"

namespace artwork {

struct Bloom {
    Rgb petal, centre;
    int petals = 6;
    double petalLength = 1.0;  // times the radius
    double turn = 0;           // radians
};

// A flower head of radius r at (x, y), outlined in dark brown.
void drawBloom(cairo_t* cr, double x, double y, double r, const Bloom& bloom);
// A tulip cup of height h standing on (x, y).
void drawTulip(cairo_t* cr, double x, double y, double h, Rgb color);
// A curved stem from (x0, y0) up to (x1, y1) with a leaf on one side.
void drawStem(cairo_t* cr, double x0, double y0, double x1, double y1, double width, bool leafLeft);
void drawLeaf(cairo_t* cr, double x, double y, double length, double angle);
// A smiling sun of radius r.
void drawSmilingSun(cairo_t* cr, double x, double y, double r);
// A soft white cloud of width w.
void drawCloud(cairo_t* cr, double x, double y, double w);
// A butterfly of span w.
void drawButterfly(cairo_t* cr, double x, double y, double w, Rgb wing, double turn);

}  // namespace artwork
