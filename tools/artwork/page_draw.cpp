/*
 * Builds black-on-white colouring pages with cairo in painter's order. Shape methods such as
 * polygon, ellipse and smooth only add to the context's current path; outline, outlineUnion, ink
 * or inkFill then draws that path and clears it, so a path left pending would join the next shape.
 * Outlined shapes are filled with paper first, which lets later ones hide what lies behind them.
 * The free functions combine these steps into motifs, working from back to front. Afterwards
 * inkMask turns the picture into ones and zeros, and filledShapes compares a tidied mask with the
 * shapes that keepsInside recorded.
 */
#include "page_draw.h"

#include <algorithm>
#include <cmath>

#include "labelling.h"

namespace artwork::page {

Canvas::Canvas()
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight)), cr_(cairo_create(surface_)) {
    // Without antialiasing a pixel is paper or line and nothing in between, so the picture
    // needs no threshold and comes out the same wherever cairo runs.
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgb(cr_, 1, 1, 1);
    // A new RGB24 surface starts out black, so the page has to be painted white before anything is
    // drawn.
    cairo_paint(cr_);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// The white fill hides earlier drawing under the shape. The line is centred on the path, so half
// of kLine falls inside and narrows the area left to colour.
void Canvas::outline() {
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_fill_preserve(cr_);
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_set_line_width(cr_, kLine);
    cairo_stroke(cr_);
}

// The rim lies wholly outside the path, unlike the line of outline(). The parts must turn the same
// way, or overlaps can cancel out under the winding rule and leave black holes.
void Canvas::outlineUnion() {
    // A double-width stroke of every part, then paper over all parts: what stays of the
    // strokes is their outer half, which is exactly the rim of the union.
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_set_line_width(cr_, 2 * kLine);
    cairo_stroke_preserve(cr_);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_fill(cr_);
}

// Strokes without filling, so open curves leave the paper and lines around them as they were.
void Canvas::ink(double width) {
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void Canvas::inkFill() {
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_fill(cr_);
}

// Draws at once, unlike ellipse(). It fills the whole current path, so any unfinished shape must
// be drawn before calling it.
void Canvas::dot(double x, double y, double r) {
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x, y, r, 0, 2 * kPi);
    inkFill();
}

// Adds a unit circle under a scaled matrix. Restoring the matrix here keeps the path but lets a
// later stroke have an even width instead of one stretched by rx and ry. Neither radius may be
// zero, because cairo rejects a matrix that cannot be inverted.
void Canvas::ellipse(double cx, double cy, double rx, double ry, double angleDeg) {
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_rotate(cr_, angleDeg * kPi / 180);
    cairo_scale(cr_, rx, ry);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr_);
    cairo_restore(cr_);
}

namespace {
// Closed shapes all turn the same way, so overlapping parts of one silhouette add up under
// the winding rule instead of cancelling into holes.
std::vector<Pt> counterClockwise(std::vector<Pt> p) {
    // A positive sum matches the direction of cairo_arc, so polygons and ellipses can share one
    // silhouette. For (0,0), (10,0), (10,10) the sum is 100 and the order stays; the reverse order
    // gives -100 and is flipped.
    double twiceArea = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Pt& a = p[i];
        const Pt& b = p[(i + 1) % p.size()];
        twiceArea += a.x * b.y - b.x * a.y;
    }
    if (twiceArea < 0) std::reverse(p.begin(), p.end());
    return p;
}
}  // namespace

// Runs a Catmull-Rom curve through the points, written as cubic Béziers. Fewer than two points add
// nothing. An open curve leaves its end as the current point, which ground() relies on to continue
// the path.
void Canvas::smooth(const std::vector<Pt>& points, bool closed) {
    const std::vector<Pt> p = closed ? counterClockwise(points) : points;
    const int n = int(p.size());
    if (n < 2) return;
    // Neighbours past the ends wrap round on a closed curve and repeat the end point on an open
    // one: with five points, index -1 gives point 4 or point 0.
    auto at = [&](int i) {
        if (closed) return p[size_t(((i % n) + n) % n)];
        return p[size_t(i < 0 ? 0 : (i >= n ? n - 1 : i))];
    };
    cairo_move_to(cr_, p[0].x, p[0].y);
    const int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        Pt p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        // Each handle is a sixth of the distance between the neighbours on either side. For x
        // values 0, 30, 60, 90 the middle segment gets handles at 30 + 60/6 = 40 and 60 - 60/6 =
        // 50.
        cairo_curve_to(cr_, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
                       p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
    }
    if (closed) cairo_close_path(cr_);
}

void Canvas::polygon(const std::vector<Pt>& points) {
    if (points.empty()) return;
    const std::vector<Pt> p = counterClockwise(points);
    cairo_move_to(cr_, p[0].x, p[0].y);
    for (size_t i = 1; i < p.size(); ++i) cairo_line_to(cr_, p[i].x, p[i].y);
    cairo_close_path(cr_);
}

// Samples an ellipse whose radius swings between 1 - amp and 1 + amp, eight points to a wave. With
// 5 waves and phase 0 there are 40 points: point 0 is on a peak and point 4 in a trough.
void Canvas::wavy(double cx, double cy, double rx, double ry, double angleDeg, int waves, double amp,
                  double phase) {
    const int n = waves * 8;
    const double a = angleDeg * kPi / 180;
    std::vector<Pt> pts;
    for (int i = 0; i < n; ++i) {
        double t = 2 * kPi * i / n;
        double r = 1 + amp * std::cos(waves * t + phase);
        double x = rx * r * std::cos(t), y = ry * r * std::sin(t);
        pts.push_back({cx + x * std::cos(a) - y * std::sin(a), cy + x * std::sin(a) + y * std::cos(a)});
    }
    smooth(pts, true);
}

void Canvas::frame() {
    cairo_rectangle(cr_, 1.5, 1.5, kWidth - 3, kHeight - 3);
    ink(3);
}

// Returns one byte per pixel, row by row: 1 for ink, 0 for paper. The low byte is enough because
// drawing is in pure black and white.
std::vector<uint8_t> Canvas::inkMask() const {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    // Cairo may pad its rows, so they are stepped by stride rather than by kWidth.
    const int stride = cairo_image_surface_get_stride(surface_);
    std::vector<uint8_t> mask(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        auto row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < kWidth; ++x) mask[size_t(y) * kWidth + x] = (row[x] & 0xFF) < 128 ? 1 : 0;
    }
    return mask;
}

// Records the pixels inside the current path and leaves that path in place. Call it after building
// the shape and before the call that draws it, since drawing clears the path.
void Canvas::keepsInside(const std::string& name) {
    cairo_surface_t* a8 = cairo_image_surface_create(CAIRO_FORMAT_A8, kWidth, kHeight);
    cairo_t* cr = cairo_create(a8);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // The path in page pixels, whatever frame it was built in.
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_path_t* path = cairo_copy_path(cr_);
    cairo_restore(cr_);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
    // The copy must use the same fill rule, or overlapping parts could be marked differently from
    // how they are painted.
    cairo_set_fill_rule(cr, cairo_get_fill_rule(cr_));
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(a8);
    const unsigned char* data = cairo_image_surface_get_data(a8);
    const int stride = cairo_image_surface_get_stride(a8);
    Marked m{name, std::vector<uint8_t>(size_t(kWidth) * kHeight)};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) m.shape[size_t(y) * kWidth + x] = data[y * stride + x] >= 128 ? 1 : 0;
    cairo_surface_destroy(a8);
    marked_.push_back(std::move(m));
}

// Names the marked shapes that have lost all paper in some part of at least minArea. With minArea
// 20, a part of size 50 that is all ink is reported, while one of size 12 is ignored. The mask
// must have the layout of inkMask().
std::vector<std::string> Canvas::filledShapes(const std::vector<uint8_t>& tidied, int minArea) const {
    std::vector<std::string> filled;
    for (const Marked& m : marked_) {
        // Each 4-connected part of the shape on its own: the bowl of a letter may keep its paper
        // while a stroke beside it was filled.
        std::vector<int> classes(m.shape.size());
        for (size_t i = 0; i < m.shape.size(); ++i) classes[i] = m.shape[i] ? 0 : tintwellpage::kNoClass;
        const tintwellpage::Labels parts = tintwellpage::labelClasses(classes, kWidth, kHeight, tintwellpage::Connect::Four);
        // A single paper pixel is enough to count a part as still open.
        std::vector<char> paper(size_t(parts.count()), 0);
        for (size_t i = 0; i < m.shape.size(); ++i)
            if (parts.of[i] >= 0 && !tidied[i]) paper[size_t(parts.of[i])] = 1;
        bool anyFilled = false;
        for (int l = 0; l < parts.count(); ++l)
            anyFilled = anyFilled || (!paper[size_t(l)] && parts.size[size_t(l)] >= minArea);
        if (anyFilled) filled.push_back(m.name);
    }
    return filled;
}

// Moves the origin to (x, y) and turns the axes until the object leaves scope. Positive angles
// turn clockwise on the page, as y points down. A path built inside keeps its place after the
// restore.
Local::Local(Canvas& c, double x, double y, double angleDeg) : cr_(c.cr()) {
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    cairo_rotate(cr_, angleDeg * kPi / 180);
}

Local::~Local() { cairo_restore(cr_); }

void sun(Canvas& c, double cx, double cy, double r) {
    std::vector<Pt> rays;
    const int points = 10;
    // Twenty corners alternate between long and short radii to make ten rays; for r = 28 they lie
    // at about 48 and 37. The disc drawn next covers their middle.
    for (int i = 0; i < 2 * points; ++i) {
        double t = kPi * i / points;
        double rr = (i % 2 == 0) ? r * 1.72 : r * 1.32;
        rays.push_back({cx + rr * std::cos(t), cy + rr * std::sin(t)});
    }
    c.polygon(rays);
    c.outline();
    c.ellipse(cx, cy, r, r);
    c.outline();
    c.dot(cx - r * 0.35, cy - r * 0.2, r * 0.1);
    c.dot(cx + r * 0.35, cy - r * 0.2, r * 0.1);
    cairo_t* cr = c.cr();
    cairo_new_sub_path(cr);
    // With y pointing down, the angles from 36 to 144 degrees run along the lower side, which
    // makes a smile.
    cairo_arc(cr, cx, cy + r * 0.05, r * 0.5, kPi * 0.2, kPi * 0.8);
    c.ink();
}

void cloud(Canvas& c, double cx, double cy, double w) {
    c.ellipse(cx - w * 0.27, cy + w * 0.02, w * 0.2, w * 0.17);
    c.ellipse(cx, cy - w * 0.1, w * 0.25, w * 0.22);
    c.ellipse(cx + w * 0.28, cy + w * 0.02, w * 0.19, w * 0.16);
    c.ellipse(cx, cy + w * 0.1, w * 0.46, w * 0.12);
    c.outlineUnion();
}

void grassTuft(Canvas& c, double x, double groundY, double w, double h, int blades) {
    // Blades are strokes fanning out of the ground: they split no area. Their feet reach
    // below the ground line, and the ground painted next covers them there.
    cairo_t* cr = c.cr();
    for (int i = 0; i < blades; ++i) {
        // Four blades get -0.375, -0.125, 0.125 and 0.375. Tips spread twice as far as feet, and
        // outer blades are shorter.
        double spread = (i + 0.5) / blades - 0.5;  // -0.5 .. 0.5 across the fan
        double tall = h * (i % 2 ? 0.75 : 1.0) * (1 - std::abs(spread) * 0.5);
        double foot = x + spread * w * 0.8;
        double tip = x + spread * w * 1.6;
        cairo_move_to(cr, foot, groundY + 10);
        cairo_curve_to(cr, foot, groundY - tall * 0.5, tip - spread * w * 0.4, groundY - tall * 0.9, tip, groundY - tall);
    }
    c.ink();
}

void star(Canvas& c, double x, double y, double r, double angleDeg) {
    std::vector<Pt> p;
    for (int i = 0; i < 10; ++i) {
        // Corners are 36 degrees apart, and the -90 puts the first point straight up when angleDeg
        // is 0.
        double t = (angleDeg - 90 + 36.0 * i) * kPi / 180;
        double rr = i % 2 ? r * 0.48 : r;
        p.push_back({x + rr * std::cos(t), y + rr * std::sin(t)});
    }
    c.polygon(p);
    c.outline();
}

void bird(Canvas& c, double x, double y, double span) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, x - span / 2, y);
    cairo_curve_to(cr, x - span / 3, y - span / 4, x - span / 8, y - span / 4, x, y);
    cairo_curve_to(cr, x + span / 8, y - span / 4, x + span / 3, y - span / 4, x + span / 2, y);
    c.ink();
}

// Goes from lower wings to upper wings to body and head, so each covers the inner edges of those
// before.
void butterfly(Canvas& c, double cx, double cy, double s, double angleDeg) {
    Local l(c, cx, cy, angleDeg);
    for (int side : {-1, 1}) {
        c.ellipse(side * s * 0.5, s * 0.45, s * 0.45, s * 0.38, side * 30);
        c.outline();
    }
    for (int side : {-1, 1}) {
        c.ellipse(side * s * 0.55, -s * 0.35, s * 0.6, s * 0.48, side * -25);
        c.outline();
        if (s >= 30) {  // on a smaller wing the spot would leave no room to colour round it
            c.ellipse(side * s * 0.62, -s * 0.4, s * 0.24, s * 0.2);
            c.outline();
        }
    }
    c.ellipse(0, 0, s * 0.13, s * 0.7);
    c.outline();
    c.ellipse(0, -s * 0.78, s * 0.16, s * 0.15);
    c.outline();
    cairo_t* cr = c.cr();
    for (int side : {-1, 1}) {
        cairo_move_to(cr, side * s * 0.06, -s * 0.9);
        cairo_curve_to(cr, side * s * 0.1, -s * 1.2, side * s * 0.3, -s * 1.3, side * s * 0.4, -s * 1.3);
        c.ink();
        c.dot(side * s * 0.4, -s * 1.3, s * 0.07);
    }
}

void leaf(Canvas& c, double x, double y, double angleDeg, double len, double width, bool vein) {
    cairo_t* cr = c.cr();
    {
        Local l(c, x, y, angleDeg);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, len * 0.25, width * 0.65, len * 0.7, width * 0.55, len, 0);
        cairo_curve_to(cr, len * 0.7, -width * 0.55, len * 0.25, -width * 0.65, 0, 0);
        cairo_close_path(cr);
    }
    c.outline();
    // The vein is an open stroke that stops at three quarters of the length, so both halves stay
    // joined near the tip as one area to colour.
    if (vein) {
        {
            Local l(c, x, y, angleDeg);
            cairo_move_to(cr, len * 0.08, 0);
            cairo_curve_to(cr, len * 0.3, width * 0.05, len * 0.55, width * 0.05, len * 0.75, 0);
        }
        c.ink(2.2);
    }
}

// Petals reach just past r, and each covers part of its neighbour. The middle comes last to hide
// their inner ends.
void daisy(Canvas& c, double cx, double cy, double r, int petals, double angleDeg) {
    for (int i = 0; i < petals; ++i) {
        double a = angleDeg + 360.0 * i / petals;
        double t = a * kPi / 180;
        c.ellipse(cx + r * 0.55 * std::cos(t), cy + r * 0.55 * std::sin(t), r * 0.48, r * 0.3, a);
        c.outline();
    }
    c.ellipse(cx, cy, r * 0.32, r * 0.32);
    c.outline();
}

// Tufts come first so that the hill's fill hides their feet. With tufts, the crest needs at least
// two points with x increasing, since the height is found by dividing by the gap between them.
void ground(Canvas& c, const std::vector<Pt>& crest, const std::vector<double>& tufts) {
    for (size_t i = 0; i < tufts.size(); ++i) {
        const double x = tufts[i];
        size_t k = 1;
        while (k + 1 < crest.size() && crest[k].x < x) ++k;
        const Pt& a = crest[k - 1];
        const Pt& b = crest[k];
        // On a crest through (160, 382) and (330, 392), a tuft at 235 gets 382 + 10 * 75 / 170,
        // about 386.4. The drawn crest is curved, so this is only close; the feet reaching lower
        // take up the difference.
        const double y = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
        grassTuft(c, x, y, 28 + 4 * double(i % 3), 22 + 4 * double(i % 2), 4 + int(i % 2));
    }
    cairo_t* cr = c.cr();
    c.smooth(crest, false);
    // The lower corners lie 10 outside the page, so the bottom edge of the outline is drawn out of
    // sight.
    cairo_line_to(cr, kWidth + 10, kHeight + 10);
    cairo_line_to(cr, -10, kHeight + 10);
    cairo_close_path(cr);
    c.outline();
}

}  // namespace artwork::page
