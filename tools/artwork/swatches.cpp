// The colour palette: eight family tabs (a sun and a ball in the family's colour) and 224
// swatches (a disc of paint in exactly its palette colour). Each bitmap holds two faces of
// 45 rows: the picture in a raised cream ring, and the chosen look, the ring gone and the
// picture sunk into the board. Each button always stands at the same place on the frame, so
// its corners are cut from the frame there.
#include <cmath>

#include "furniture.h"
#include "page/PaletteColors.h"

namespace artwork {
namespace {

constexpr int kFace = 45, kBitmapW = 46;
constexpr int kFamilies = 8, kSlots = 28;

const int kTabX[kFamilies] = {114, 165, 216, 267, 488, 539, 590, 641};
constexpr int kTabY = 12;

ButtonRect swatchPlace(int slot) {
    static const int bottom[9] = {62, 114, 165, 216, 539, 590, 641, 692, 743};
    if (slot < 10) return {12, 84 + 51 * slot, kFace, kFace};
    if (slot < 19) return {bottom[slot - 10], 543, kFace, kFace};
    return {743, 492 - 51 * (slot - 19), kFace, kFace};
}

Rgb paletteRgb(int index) {
    return rgb8(PaletteColors[index][0], PaletteColors[index][1], PaletteColors[index][2]);
}

double luma(Rgb c) { return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b; }

// The edge of a disc: darker than a light colour, lighter than a dark one, so that white
// shows on the cream ring and black shows in the dark well.
Rgb edgeOf(Rgb c) { return luma(c) < 0.22 ? mix(c, Rgb{1, 1, 1}, 0.35) : mix(c, Rgb{0, 0, 0}, 0.38); }

// A raised cream ring around (cx, cy).
void raisedRing(cairo_t* cr, double cx, double cy, double outer, double inner) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, outer, 0, 2 * M_PI);
    softShadow(cr, 1.2, 1.8, 2.0, 0.5);
    cairo_pattern_t* g = cairo_pattern_create_linear(cx - outer, cy - outer, cx + outer, cy + outer);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.99, 0.93);
    cairo_pattern_add_color_stop_rgb(g, 0.55, 0.97, 0.91, 0.76);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.83, 0.71, 0.50);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setSource(cr, hex(0x6B4520), 0.85);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The ring's inner edge falls away: shaded where it faces away from the light.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, inner + 0.8, 0, 2 * M_PI);
    cairo_pattern_t* e = cairo_pattern_create_linear(cx - inner, cy - inner, cx + inner, cy + inner);
    cairo_pattern_add_color_stop_rgba(e, 0, 0.45, 0.30, 0.12, 0.9);
    cairo_pattern_add_color_stop_rgba(e, 1, 1, 1, 0.95, 0.9);
    cairo_set_source(cr, e);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_pattern_destroy(e);
}

// A round hole in the board where the ring was.
void sunkenWell(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.18, 0.09, 0.02, 0.55);
    cairo_fill_preserve(cr);
    // Inner shadow from the top left edge, a lit lip at the bottom right.
    cairo_pattern_t* e = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
    cairo_pattern_add_color_stop_rgba(e, 0, 0.05, 0.02, 0, 0.9);
    cairo_pattern_add_color_stop_rgba(e, 0.5, 0.1, 0.05, 0, 0.3);
    cairo_pattern_add_color_stop_rgba(e, 1, 1, 0.92, 0.75, 0.9);
    cairo_set_source(cr, e);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_pattern_destroy(e);
}

// The picture of a swatch: a flat disc of paint with a small gloss away from its centre.
void paintDisc(cairo_t* cr, double cx, double cy, double r, Rgb color, bool sunk) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setSource(cr, color);
    cairo_fill_preserve(cr);
    setSource(cr, edgeOf(color));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    if (sunk) {
        // The well's edge throws a shadow onto the top left of the paint.
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r - 1.3, M_PI * 0.75, M_PI * 1.75);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.45, cy - r * 0.52);
    cairo_scale(cr, 1.0, 0.62);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, r * 0.24, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_fill(cr);
}

void drawSun(cairo_t* cr, double x, double y, double r) {
    setSource(cr, hex(0xFFB000));
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 8; ++i) {
        double a = i * M_PI / 4 + 0.2;
        cairo_move_to(cr, x + std::cos(a) * (r + 1.5), y + std::sin(a) * (r + 1.5));
        cairo_line_to(cr, x + std::cos(a) * (r + 4.5), y + std::sin(a) * (r + 4.5));
    }
    cairo_stroke(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    setSource(cr, hex(0xFFE03A));
    cairo_fill_preserve(cr);
    setSource(cr, hex(0xE08A00));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// A ball: one colour, or segments of several, shaded as a sphere.
void drawBall(cairo_t* cr, double x, double y, double r, const std::vector<Rgb>& colors) {
    if (colors.size() == 1) {
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        setSource(cr, colors[0]);
        cairo_fill(cr);
    } else {
        size_t n = colors.size();
        for (size_t i = 0; i < n; ++i) {
            double a0 = -M_PI / 2 + 2 * M_PI * double(i) / double(n), a1 = a0 + 2 * M_PI / double(n);
            cairo_move_to(cr, x, y);
            cairo_arc(cr, x, y, r, a0, a1);
            cairo_close_path(cr);
            setSource(cr, colors[i]);
            cairo_fill(cr);
        }
    }
    cairo_pattern_t* shade = cairo_pattern_create_radial(x - r * 0.4, y - r * 0.45, r * 0.1, x, y, r);
    cairo_pattern_add_color_stop_rgba(shade, 0, 1, 1, 1, 0.75);
    cairo_pattern_add_color_stop_rgba(shade, 0.35, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(shade, 0.75, 0, 0, 0, 0.0);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0.35);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_set_source(cr, shade);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shade);
    setSource(cr, hex(0x3A2A1A), 0.9);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The tab's little scene inside a circle of radius r: sky, grass, the sun and the ball.
void tabScene(cairo_t* cr, double cx, double cy, double r, const std::vector<Rgb>& ball) {
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_clip(cr);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.55, 0.80, 1.0);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.85, 0.94, 1.0);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    drawSun(cr, cx - r * 0.42, cy - r * 0.42, r * 0.3);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r, cy + r * 0.45);
    cairo_curve_to(cr, cx - r * 0.3, cy + r * 0.25, cx + r * 0.3, cy + r * 0.55, cx + r, cy + r * 0.35);
    cairo_line_to(cr, cx + r, cy + r);
    cairo_line_to(cr, cx - r, cy + r);
    cairo_close_path(cr);
    setSource(cr, hex(0x6CC04A));
    cairo_fill(cr);
    drawBall(cr, cx + r * 0.2, cy + r * 0.22, r * 0.52, ball);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setSource(cr, hex(0x4A3010), 0.9);
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
}

// The ball colours of each family's tab, by palette index.
std::vector<Rgb> familyBall(int f) {
    static const std::vector<int> picks[kFamilies] = {
        {15, 24, 16, 17, 13, 20}, {37, 46, 38, 39, 35, 36}, {60}, {101}, {117}, {148}, {178}, {202}};
    std::vector<Rgb> colors;
    for (int p : picks[f]) colors.push_back(paletteRgb(p));
    return colors;
}

template <typename Picture>
Canvas twoFaces(const Canvas& frame, ButtonRect place, Picture picture) {
    Canvas bitmap(kBitmapW, 2 * kFace);
    Canvas backdrop = frame.crop(place.x, place.y, kBitmapW, kFace);
    bitmap.paste(backdrop, 0, 0);
    bitmap.paste(backdrop, 0, kFace);
    cairo_t* cr = bitmap.cr();
    const double c = kFace / 2.0;
    // Normal face: the picture inside a raised cream ring.
    raisedRing(cr, c, c, 20.5, 14.5);
    picture(cr, c, c, 14.5, false);
    // Chosen face: the ring gone, the picture pressed into the board.
    cairo_save(cr);
    cairo_rectangle(cr, 0, kFace, kBitmapW, kFace);
    cairo_clip(cr);
    sunkenWell(cr, c + 0.5, kFace + c + 0.5, 20.0);
    picture(cr, c + 1, kFace + c + 1, 16.0, true);
    cairo_restore(cr);
    return bitmap;
}

}  // namespace

void drawPalette(const Output& out, const Canvas& frame) {
    for (int f = 0; f < kFamilies; ++f) {
        std::vector<Rgb> ball = familyBall(f);
        Canvas tab = twoFaces(frame, {kTabX[f], kTabY, kFace, kFace},
                              [&](cairo_t* cr, double x, double y, double r, bool) { tabScene(cr, x, y, r, ball); });
        std::string id = std::to_string(91 + f);
        saveBitmap24(out, id, "tab_" + id, tab);
    }
    for (int f = 0; f < kFamilies; ++f)
        for (int s = 0; s < kSlots; ++s) {
            Rgb color = paletteRgb(kSlots * f + s + 1);
            Canvas swatch = twoFaces(frame, swatchPlace(s), [&](cairo_t* cr, double x, double y, double r, bool sunk) {
                paintDisc(cr, x, y, r, color, sunk);
            });
            std::string id = std::to_string(101 + kSlots * f + s);
            saveBitmap24(out, id, "swatch_" + id, swatch);
        }
}

}  // namespace artwork
