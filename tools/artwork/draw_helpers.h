// Drawing helpers shared by the furniture artwork: a cairo canvas with direct pixel access,
// deterministic noise (every picture must come out byte for byte the same on every run),
// colours, wood, rounded shapes and text.
#pragma once
#include <cairo/cairo.h>

#include <cstdint>
#include <string>

namespace artwork {

struct Rgb {
    double r = 0, g = 0, b = 0;  // 0..1
};

inline Rgb rgb8(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }
inline Rgb hex(uint32_t v) { return rgb8((v >> 16) & 255, (v >> 8) & 255, v & 255); }
Rgb mix(Rgb a, Rgb b, double t);
Rgb scale(Rgb c, double k);  // k < 1 darker, k > 1 lighter (clamped)
Rgb lighten(Rgb c, double t);  // towards white
void setSource(cairo_t* cr, Rgb c, double alpha = 1.0);

// A cairo ARGB32 image. Pixels are premultiplied BGRA words; pictures meant for 24-bit files
// are painted opaque everywhere.
class Canvas {
public:
    Canvas(int width, int height);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;
    ~Canvas();

    int width() const { return w_; }
    int height() const { return h_; }
    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }

    // Direct access: call pixel() and setPixel() only between flush() and dirty().
    void flush() const;
    void dirty();
    uint32_t pixel(int x, int y) const;
    void setPixel(int x, int y, uint32_t argb);
    Rgb rgbAt(int x, int y) const;  // flushes first

    // A copy of the rectangle (x, y, w, h) as a new canvas.
    Canvas crop(int x, int y, int w, int h) const;
    // Paints src at (x, y), replacing the pixels there.
    void paste(const Canvas& src, int x, int y);

private:
    void destroy();
    int w_ = 0, h_ = 0;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

// Value noise in 0..1, smooth, the same for the same arguments on every run.
double noise2(double x, double y, uint32_t seed);
// Four octaves of noise2, 0..1.
double fbm(double x, double y, uint32_t seed);
uint32_t hash32(uint32_t v);

// Wood seen on a board: u runs along the grain, v across it, both in pixels.
struct WoodTone {
    Rgb light, dark;
    double ringPitch = 7.0;  // pixels between growth lines
    double contrast = 1.0;
};
WoodTone honeyWood();
Rgb woodColor(double u, double v, uint32_t seed, const WoodTone& tone);

double smoothstep(double e0, double e1, double x);
double clamp01(double v);

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

// Text. Faces are the family names of font_files.cpp; sizes are pixel sizes (em).
struct Font {
    const char* family = "DejaVu Sans";
    bool bold = true;
    double size = 12;
    bool hinted = false;  // full hinting for small text that must stay crisp
};
void selectFont(cairo_t* cr, const Font& font);
// The ink box of text in the selected font.
cairo_text_extents_t inkExtents(cairo_t* cr, const std::string& text);
// Adds the path of text whose ink box is centred on (cx, cy); returns the left of the ink.
double centredTextPath(cairo_t* cr, const std::string& text, double cx, double cy);
// Lettering: an outline of width `outline` in outlineColor under a fill.
void letter(cairo_t* cr, const std::string& text, double cx, double cy, Rgb fill, Rgb outlineColor,
            double outline);

// A soft shadow: the current path filled several times, spreading, at low alpha.
void softShadow(cairo_t* cr, double dx, double dy, double spread, double alpha);

}  // namespace artwork
