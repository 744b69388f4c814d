// Drawing kit for the colouring pages: a 660x460 cairo canvas drawn without antialiasing, so
// every pixel is either paper or line, and the few shapes the six pictures are built from.
//
// Pictures are painted back to front. outline() fills a shape with paper and rims it with
// line, so each shape covers what lies behind it and becomes its own closed area; ink()
// draws open details (veins, ripples) that do not split an area. Paths are built in page
// pixels; a Local frame moves and turns the origin for one shape but never scales it, so a
// line is equally thick in any frame.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace artwork::page {

constexpr int kWidth = 660;
constexpr int kHeight = 460;
constexpr double kLine = 2.6;  // gives outlines of two to three pixels at any position
constexpr double kPi = 3.14159265358979323846;

struct Pt {
    double x, y;
};

// A small generator of our own, so the scattered details come out the same on every machine.
class Rng {
public:
    explicit Rng(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}
    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    double uniform(double lo, double hi) { return lo + (hi - lo) * double(next() % 1000000u) / 1000000.0; }

private:
    uint32_t state_;
};

// The page being drawn; ink() of the finished canvas gives one byte per pixel, 1 = line.
class Canvas {
public:
    Canvas();
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }

    void outline();                 // paper inside the current path, line around it
    void outlineUnion();            // the same for overlapping sub-paths: one silhouette
    void ink(double width = kLine); // line along the current path
    void inkFill();                 // the current path solid with line
    void dot(double x, double y, double r);

    // Path builders: they add to the current path and draw nothing.
    void ellipse(double cx, double cy, double rx, double ry, double angleDeg = 0);
    void smooth(const std::vector<Pt>& pts, bool closed);  // a curve through every point
    void polygon(const std::vector<Pt>& pts);
    // A wavy closed curve around an ellipse: `waves` bumps of relative height `amp`.
    void wavy(double cx, double cy, double rx, double ry, double angleDeg, int waves, double amp,
              double phase = 0);

    void frame();  // the line around the page edge
    std::vector<uint8_t> inkMask() const;

    // Marks the shape of the current path (which stays current) as one a child colours in,
    // such as a hollow letter. Once the page is tidied, filledShapes() names each marked shape
    // with a part of `minArea` pixels or more in which no paper is left for a fill to reach.
    void keepsInside(const std::string& name);
    std::vector<std::string> filledShapes(const std::vector<uint8_t>& tidied, int minArea) const;

private:
    struct Marked {
        std::string name;
        std::vector<uint8_t> shape;  // one byte per pixel, 1 = inside
    };
    cairo_surface_t* surface_;
    cairo_t* cr_;
    std::vector<Marked> marked_;
};

// Moves and turns the origin for the shapes built inside its lifetime (angle in degrees).
class Local {
public:
    Local(Canvas& c, double x, double y, double angleDeg = 0);
    ~Local();
    Local(const Local&) = delete;
    Local& operator=(const Local&) = delete;

private:
    cairo_t* cr_;
};

// Shapes shared by several pictures; each one outlines itself.
void sun(Canvas& c, double cx, double cy, double r);
void cloud(Canvas& c, double cx, double cy, double w);
// Blades of grass whose feet the ground drawn after them covers (ground() draws them itself).
void grassTuft(Canvas& c, double x, double groundY, double w, double h, int blades);
void bird(Canvas& c, double x, double y, double span);
void star(Canvas& c, double x, double y, double r, double angleDeg);  // five points
void butterfly(Canvas& c, double cx, double cy, double s, double angleDeg);
// A leaf lying along the angle from its stalk end, with a vein down its middle.
void leaf(Canvas& c, double x, double y, double angleDeg, double len, double width, bool vein = true);
// A five-petal flower with a round middle.
void daisy(Canvas& c, double cx, double cy, double r, int petals, double angleDeg);
// A ground line across the page through the given heights, filled down to the bottom edge,
// with tufts of grass standing on it at the given places.
void ground(Canvas& c, const std::vector<Pt>& crest, const std::vector<double>& tufts = {});

}  // namespace artwork::page
