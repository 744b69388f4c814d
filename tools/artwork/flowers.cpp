/*
 * Paints small pictures straight onto the caller's cairo context, back to front, by building a
 * path, filling it and usually stroking its edge. Nearly all measures are fractions of one given
 * size, so a picture scales as a whole, while minimum line widths keep outlines visible when it is
 * small. drawStem ends by calling drawLeaf, and leaves, rays and wings share the outlined helper.
 * Apart from drawButterfly, which restores the context, the functions leave settings such as
 * source and line width changed.
 */
#include "flowers.h"

#include <cmath>

namespace artwork {
namespace {
const Rgb kLine = hex(0x4A2A12);
const Rgb kLeaf = hex(0x4DAF3C);
const Rgb kLeafDark = hex(0x2E7D22);

// Fills first so that the inner half of the line stays visible on top. The final stroke uses up
// the path, so a caller starts the next shape with an empty one.
void outlined(cairo_t* cr, Rgb fill, double width) {
    setSource(cr, fill);
    cairo_fill_preserve(cr);
    setSource(cr, kLine);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}
}  // namespace

void drawBloom(cairo_t* cr, double x, double y, double r, const Bloom& b) {
    // The line grows with the flower but stops shrinking at 0.8: radius 20 gives 1.4, radius 5
    // gives 0.8.
    double line = std::max(0.8, r * 0.07);
    // Petals are painted one after the other, so each overlaps the one before it. With no petals
    // only the centre is drawn.
    for (int i = 0; i < b.petals; ++i) {
        double a = b.turn + 2 * M_PI * i / b.petals;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // The petal is drawn pointing up, so a turn of 0 puts the first one at the top and larger
        // angles go clockwise.
        cairo_rotate(cr, a);
        // Flowers with more than 8 petals get narrower ones to leave room around the circle.
        double len = r * b.petalLength, wid = r * (b.petals > 8 ? 0.28 : 0.42);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, wid, -len * 0.25, wid * 1.1, -len * 0.85, 0, -len);
        cairo_curve_to(cr, -wid * 1.1, -len * 0.85, -wid, -len * 0.25, 0, 0);
        // Path points keep their place once added, so the rotation can end here. The gradient
        // below is then given in the picture's own coordinates, centred on the flower.
        cairo_restore(cr);
        cairo_pattern_t* g = cairo_pattern_create_radial(x, y, r * 0.2, x, y, r * b.petalLength);
        Rgb inner = scale(b.petal, 0.86), outer = lighten(b.petal, 0.25);
        cairo_pattern_add_color_stop_rgb(g, 0, inner.r, inner.g, inner.b);
        cairo_pattern_add_color_stop_rgb(g, 1, outer.r, outer.g, outer.b);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        // The context holds its own reference to the pattern while it is the source, so this one
        // can be released at once.
        cairo_pattern_destroy(g);
        setSource(cr, kLine);
        cairo_set_line_width(cr, line);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    // Painted after the petals to cover the point where they all meet.
    cairo_arc(cr, x, y, r * 0.34, 0, 2 * M_PI);
    // The inner circle sits up and to the left, which puts the highlight there and makes the
    // centre look domed.
    cairo_pattern_t* c = cairo_pattern_create_radial(x - r * 0.1, y - r * 0.12, r * 0.02, x, y, r * 0.34);
    Rgb hi = lighten(b.centre, 0.45);
    cairo_pattern_add_color_stop_rgb(c, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(c, 1, b.centre.r, b.centre.g, b.centre.b);
    cairo_set_source(cr, c);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(c);
    setSource(cr, kLine);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

void drawTulip(cairo_t* cr, double x, double y, double h, Rgb color) {
    // w is half the width at the rim: a cup 100 high has its outer tips 84 apart.
    double w = h * 0.42, line = std::max(0.8, h * 0.05);
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x - w * 1.2, y - h * 0.05, x - w * 1.15, y - h * 0.7, x - w, y - h);
    cairo_line_to(cr, x - w * 0.45, y - h * 0.72);
    // The middle tip stands slightly above the outer two, and the right half mirrors the left.
    cairo_line_to(cr, x, y - h * 1.02);
    cairo_line_to(cr, x + w * 0.45, y - h * 0.72);
    cairo_line_to(cr, x + w, y - h);
    cairo_curve_to(cr, x + w * 1.15, y - h * 0.7, x + w * 1.2, y - h * 0.05, x, y);
    cairo_close_path(cr);
    // Both y values can be 0 because the colour changes only from left to right, light to dark.
    cairo_pattern_t* g = cairo_pattern_create_linear(x - w, 0, x + w, 0);
    Rgb a = lighten(color, 0.3), b = scale(color, 0.82);
    cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setSource(cr, kLine);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

void drawLeaf(cairo_t* cr, double x, double y, double length, double angle) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, length * 0.3, -length * 0.32, length * 0.75, -length * 0.3, length, 0);
    cairo_curve_to(cr, length * 0.75, length * 0.3, length * 0.3, length * 0.32, 0, 0);
    cairo_restore(cr);
    // Called after the restore, with the leaf path already in place; its stroke empties the path,
    // so the vein starts clean.
    outlined(cr, kLeaf, std::max(0.8, length * 0.06));
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    // The vein needs the same transform again. It runs from 10% to 80% of the length, staying
    // clear of both ends.
    cairo_move_to(cr, length * 0.1, 0);
    cairo_line_to(cr, length * 0.8, 0);
    cairo_restore(cr);
    setSource(cr, kLeafDark);
    cairo_set_line_width(cr, std::max(0.6, length * 0.04));
    cairo_stroke(cr);
}

// Expects y0 below y1 on the picture, that is y0 > y1, since the height y0 - y1 also sets the bend
// and the leaf length.
void drawStem(cairo_t* cr, double x0, double y0, double x1, double y1, double width, bool leafLeft) {
    cairo_new_path(cr);
    // Bends the stem away from its leaf by 8% of the height: a stem 100 high with its leaf on the
    // left has its control points 8 to the right of the middle.
    double mx = (x0 + x1) / 2 + (leafLeft ? 1 : -1) * (y0 - y1) * 0.08;
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, mx, y0 - (y0 - y1) * 0.3, mx, y1 + (y0 - y1) * 0.3, x1, y1);
    setSource(cr, kLine);
    // The wider dark stroke lies under the green one and leaves 0.8 showing on each side.
    cairo_set_line_width(cr, width + 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    setSource(cr, hex(0x3E9A33));
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    double len = (y0 - y1) * 0.42;
    // Estimates a point near the curve at 35% of the height for the leaf to grow from.
    double lx = x0 + (mx - x0) * 0.6, ly = y0 - (y0 - y1) * 0.35;
    // y grows downwards, so both angles tilt the leaf upwards, to the left for pi + 0.55 and to
    // the right for -0.55.
    drawLeaf(cr, lx, ly, len, leafLeft ? M_PI + 0.55 : -0.55);
}

void drawSmilingSun(cairo_t* cr, double x, double y, double r) {
    // Rounds the ends of the mouth, the one open line here; rays and disc are closed shapes
    // without ends.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6 + 0.13;
        // Rays start outside the disc, leaving a gap of 0.18 r, and alternate between a long and a
        // short tip.
        double r0 = r * 1.18, r1 = r * (i % 2 ? 1.55 : 1.75);
        cairo_new_path(cr);
        cairo_move_to(cr, x + std::cos(a - 0.12) * r0, y + std::sin(a - 0.12) * r0);
        cairo_line_to(cr, x + std::cos(a) * r1, y + std::sin(a) * r1);
        cairo_line_to(cr, x + std::cos(a + 0.12) * r0, y + std::sin(a + 0.12) * r0);
        cairo_close_path(cr);
        outlined(cr, hex(0xFFB81C), std::max(0.8, r * 0.05));
    }
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_radial(x - r * 0.3, y - r * 0.35, r * 0.1, x, y, r);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.97, 0.6);
    cairo_pattern_add_color_stop_rgb(g, 1, 1.0, 0.80, 0.12);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setSource(cr, hex(0xC97800));
    cairo_set_line_width(cr, std::max(0.8, r * 0.05));
    cairo_stroke(cr);
    // A friendly face.
    setSource(cr, kLine);
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        cairo_arc(cr, x + side * r * 0.32, y - r * 0.15, r * 0.09, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    // Angles run clockwise from the right, so 36 to 144 degrees is the lower part of the circle, a
    // smile.
    cairo_arc(cr, x, y + r * 0.02, r * 0.45, M_PI * 0.2, M_PI * 0.8);
    cairo_set_line_width(cr, std::max(1.0, r * 0.08));
    cairo_stroke(cr);
    // Partly transparent, so the yellow of the disc shows through the cheeks.
    cairo_set_source_rgba(cr, 1, 0.45, 0.35, 0.45);
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        cairo_arc(cr, x + side * r * 0.55, y + r * 0.18, r * 0.13, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

void drawCloud(cairo_t* cr, double x, double y, double w) {
    // Each row is a circle: x offset, y offset and radius as fractions of w. The first circle is
    // centred on (x, y), so the cloud reaches from x - 0.22 w to x + 0.85 w.
    const double bumps[5][3] = {{0.0, 0.0, 0.22}, {0.22, -0.12, 0.26}, {0.47, -0.05, 0.22},
                                {0.68, 0.02, 0.17}, {0.35, 0.08, 0.2}};
    cairo_new_path(cr);
    for (auto& b : bumps) {
        // Starts each circle apart, so no line connects it to the previous one.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + b[0] * w, y + b[1] * w, b[2] * w, 0, 2 * M_PI);
    }
    // The circles all run the same way, so this rule fills their union; the even-odd rule would
    // leave holes where two overlap.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_source_rgba(cr, 0.55, 0.70, 0.90, 0.35);
    cairo_save(cr);
    cairo_translate(cr, 0, w * 0.04);
    cairo_fill_preserve(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    for (auto& b : bumps) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + b[0] * w, y + b[1] * w, b[2] * w, 0, 2 * M_PI);
    }
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
}

void drawButterfly(cairo_t* cr, double x, double y, double w, Rgb wing, double turn) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, turn);
    // side flips the sign of every x, so the right wings mirror the left ones exactly.
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, side * w * 0.2, -w * 0.55, side * w * 0.6, -w * 0.45, side * w * 0.5, -w * 0.05);
        cairo_curve_to(cr, side * w * 0.45, w * 0.05, side * w * 0.25, w * 0.05, 0, 0);
        outlined(cr, wing, std::max(0.8, w * 0.04));
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, side * w * 0.35, w * 0.05, side * w * 0.42, w * 0.35, side * w * 0.2, w * 0.35);
        cairo_curve_to(cr, side * w * 0.1, w * 0.35, side * w * 0.05, w * 0.1, 0, 0);
        // The lower wing is painted over the upper one, in a lighter shade that sets the two
        // apart.
        outlined(cr, lighten(wing, 0.35), std::max(0.8, w * 0.04));
        cairo_new_path(cr);
        cairo_arc(cr, side * w * 0.3, -w * 0.25, w * 0.07, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
        cairo_fill(cr);
    }
    // The body comes last and hides the seam at x = 0 where the wings of both sides meet.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -w * 0.25);
    cairo_line_to(cr, 0, w * 0.3);
    setSource(cr, kLine);
    cairo_set_line_width(cr, w * 0.08);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace artwork
