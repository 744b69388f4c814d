/*
 * Paints on cairo image surfaces and works out colours point by point. A Canvas owns one surface
 * and the context that draws on it, and hands both over together when it is moved. The noise is
 * built in layers: hash32 scrambles lattice coordinates, noise2 blends four lattice values, fbm
 * sums octaves of noise2, and woodColor turns the result into a colour. The path and text
 * functions work on the context's current path and font, so selectFont has to run before text is
 * measured or lettered.
 */
#include "draw_helpers.h"

#include "font_files.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace artwork {

// t is not clamped here: a value outside 0..1 runs past a or b, so callers such as woodColor clamp
// it first.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb scale(Rgb c, double k) { return {clamp01(c.r * k), clamp01(c.g * k), clamp01(c.b * k)}; }

Rgb lighten(Rgb c, double t) { return mix(c, Rgb{1, 1, 1}, t); }

void setSource(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

double smoothstep(double e0, double e1, double x) {
    // The edges must differ, since their distance is the divisor. For edges 0.45 and 1.0, x =
    // 0.725 gives t = 0.5 and a result of 0.5.
    double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

Canvas::Canvas(int width, int height) : w_(width), h_(height) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr_ = cairo_create(surface_);
}

// The member defaults make this an empty canvas first, so the assignment has nothing to free and
// leaves other without a surface.
Canvas::Canvas(Canvas&& other) noexcept { *this = std::move(other); }

Canvas& Canvas::operator=(Canvas&& other) noexcept {
    if (this != &other) {
        destroy();
        std::swap(w_, other.w_);
        std::swap(h_, other.h_);
        std::swap(surface_, other.surface_);
        std::swap(cr_, other.cr_);
    }
    return *this;
}

Canvas::~Canvas() { destroy(); }

// Clearing the pointers matters as much as freeing: move assignment swaps them into the other
// canvas, whose destructor would otherwise free them again.
void Canvas::destroy() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
    cr_ = nullptr;
    surface_ = nullptr;
}

void Canvas::flush() const { cairo_surface_flush(surface_); }
void Canvas::dirty() { cairo_surface_mark_dirty(surface_); }

uint32_t Canvas::pixel(int x, int y) const {
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    // The stride is in bytes, so the row is found on the byte pointer before the cast to whole
    // pixels. x and y are not checked against the size.
    return reinterpret_cast<const uint32_t*>(data + y * stride)[x];
}

void Canvas::setPixel(int x, int y, uint32_t argb) {
    unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    reinterpret_cast<uint32_t*>(data + y * stride)[x] = argb;
}

Rgb Canvas::rgbAt(int x, int y) const {
    flush();
    uint32_t p = pixel(x, y);
    // Alpha is dropped and the premultiplied channels are taken as they are, so the colour is
    // exact for opaque pixels.
    return rgb8((p >> 16) & 255, (p >> 8) & 255, p & 255);
}

Canvas Canvas::crop(int x, int y, int w, int h) const {
    Canvas c(w, h);
    // The negative offset puts pixel (x, y) of this canvas at (0, 0) of the new one.
    cairo_set_source_surface(c.cr(), surface_, -x, -y);
    // SOURCE copies alpha along with colour instead of blending. OVER is set again afterwards so
    // that the returned canvas draws normally.
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(c.cr());
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_OVER);
    return c;
}

void Canvas::paste(const Canvas& src, int x, int y) {
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr_, src.surface(), x, y);
    // The rectangle confines the replacement to the area of src. cairo_save does not keep the
    // path, so cr_ should have none pending here.
    cairo_rectangle(cr_, x, y, src.width(), src.height());
    cairo_fill(cr_);
    cairo_restore(cr_);
}

// Each step can be undone, so different inputs give different results; 0 stays 0.
uint32_t hash32(uint32_t v) {
    v ^= v >> 16;
    v *= 0x7feb352dU;
    v ^= v >> 15;
    v *= 0x846ca68bU;
    v ^= v >> 16;
    return v;
}

namespace {
double lattice(int x, int y, uint32_t seed) {
    // Unsigned arithmetic lets negative coordinates wrap in a defined way. Hashing y with the seed
    // before x joins in keeps (x, y) and (y, x) from sharing a value by symmetry.
    uint32_t h = hash32(uint32_t(x) * 0x9E3779B1U ^ hash32(uint32_t(y) * 0x85EBCA77U ^ seed));
    return (h & 0xFFFFFF) / double(0xFFFFFF);
}
}  // namespace

double noise2(double x, double y, uint32_t seed) {
    // floor, unlike a plain cast, keeps cells even below zero: x = -0.3 falls in cell -1 with
    // fraction 0.7.
    double fx = std::floor(x), fy = std::floor(y);
    int ix = int(fx), iy = int(fy);
    double tx = x - fx, ty = y - fy;
    // Easing the fractions flattens the slope at cell borders, which hides the lattice in the
    // picture.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    double a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
    double c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

double fbm(double x, double y, uint32_t seed) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < 4; ++i) {
        // Each octave gets its own seed, and the factor 2.03 instead of 2 keeps the lattice lines
        // of the octaves from falling on each other.
        sum += amp * noise2(x, y, seed + uint32_t(i) * 101);
        norm += amp;
        x *= 2.03;
        y *= 2.03;
        amp *= 0.5;
    }
    // The four amplitudes add up to 0.9375, so dividing by their sum brings the result back to the
    // full 0..1.
    return sum / norm;
}

WoodTone honeyWood() { return {hex(0xD9A466), hex(0xA8703C), 7.0, 1.0}; }

Rgb woodColor(double u, double v, uint32_t seed, const WoodTone& tone) {
    // Growth lines run along u; a slow warp bends them the way a sawn board shows them.
    double warp = (fbm(u * 0.0045, v * 0.02, seed) - 0.5) * 14.0 + std::sin(u * 0.007 + seed % 17) * 2.5;
    double ring = (v + warp) / tone.ringPitch;
    // t is the position within one ring. With a pitch of 7, v + warp = 17.5 gives ring 2.5 and t =
    // 0.5, where the growth line is darkest.
    double t = ring - std::floor(ring);
    double line = std::pow(std::sin(t * M_PI), 10.0);            // thin dark growth line
    double late = smoothstep(0.45, 1.0, t) * 0.35;               // darker late wood before it
    double fibre = noise2(u * 0.06, v * 1.1, seed + 7) - 0.5;    // fine streaks along the grain
    double blotch = fbm(u * 0.01, v * 0.04, seed + 13) - 0.5;    // broad changes of tone
    // At t = 0.5 with contrast 1 and neutral fibre and blotch, k is about 0.63. The terms together
    // can leave 0..1, hence the clamp below.
    double k = 0.38 + (line * 0.45 + late) * 0.55 * tone.contrast + fibre * 0.16 * tone.contrast +
               blotch * 0.35;
    return mix(tone.light, tone.dark, clamp01(k));
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side so the corners cannot overlap: a 40 by 10 box
    // asked for 8 gets 5.
    r = std::min(r, std::min(w, h) / 2);
    // Without a new sub-path, cairo would join the first arc to the current point with a line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void selectFont(cairo_t* cr, const Font& font) {
    cairo_set_font_size(cr, font.size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, font.hinted ? CAIRO_HINT_STYLE_FULL : CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, font.hinted ? CAIRO_HINT_METRICS_ON : CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    // Must come last: setFontFace reads the size and the options from the context to choose the
    // face.
    setFontFace(cr, font.family, font.bold);
}

cairo_text_extents_t inkExtents(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return e;
}

double centredTextPath(cairo_t* cr, const std::string& text, double cx, double cy) {
    cairo_text_extents_t e = inkExtents(cr, text);
    // The bearing is the distance from the text origin to the ink. For cx = 50, width 20 and
    // bearing 2, the origin is 38 and the ink starts at 40.
    double x = cx - e.width / 2 - e.x_bearing;
    double y = cy - e.height / 2 - e.y_bearing;
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    return x + e.x_bearing;
}

void letter(cairo_t* cr, const std::string& text, double cx, double cy, Rgb fill, Rgb outlineColor,
            double outline) {
    cairo_new_path(cr);
    centredTextPath(cr, text, cx, cy);
    if (outline > 0) {
        setSource(cr, outlineColor);
        cairo_set_line_width(cr, outline);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The stroke straddles the letter edge and the fill then covers its inner half, so about
        // half of outline shows around the letter.
        cairo_stroke_preserve(cr);
    }
    setSource(cr, fill);
    cairo_fill(cr);
}

void softShadow(cairo_t* cr, double dx, double dy, double spread, double alpha) {
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_save(cr);
    cairo_translate(cr, dx, dy);
    // At least one step, so a small spread cannot make the division by steps fail.
    int steps = std::max(1, int(spread * 2));
    for (int i = steps; i >= 1; --i) {
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        cairo_set_source_rgba(cr, 0, 0, 0, alpha / steps);
        // Widths shrink from the outermost ring inwards: spread 3 gives 6 steps, with lines from 6
        // down to 1 wide. The layers pile up towards the shape, which makes the edge fade.
        cairo_set_line_width(cr, 2.0 * spread * i / steps);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_new_path(cr);
    // Puts the path back at its unshifted place, so the caller can go on to fill the shape above
    // its shadow.
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
}

}  // namespace artwork
