// The converter's own corpus, drawn here: one picture of each kind a family brings (a colouring
// book's hairline drawing, flat colour art with and without outlines, a stippled drawing, a
// photograph's gradients, a busy texture), each with the points a test needs to know about it.
#pragma once
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

namespace corpus {

// The corpus's pseudo-random numbers: one step of a linear congruential sequence, so that every
// picture is the same at every run.
inline uint32_t lcgStep(uint32_t& seed) { return seed = seed * 1664525u + 1013904223u; }

// The whole surface painted with a gradient from 'from' at (x0, y0) to 'to' at (x1, y1).
struct Rgb {
    double r, g, b;
};
inline void paintGradient(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb from, Rgb to)
{
    cairo_pattern_t* g = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgb(g, 0, from.r, from.g, from.b);
    cairo_pattern_add_color_stop_rgb(g, 1, to.r, to.g, to.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

// A colouring book's cat: grey outlines 0.5 units wide in a 400 x 400 view (0.6 px on the
// page), anti-aliased, beside a bold black ground line that runs to both edges of the picture
// (a threshold between paper and the bold line leaves much of the hairlines out).
inline void hairline(const std::string& name)
{
    std::ofstream(name) << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 400 400" width="400" height="400">
<g fill="none" stroke="#666" stroke-width="0.5">
<circle cx="200" cy="150" r="70"/>
<path d="M140 110 L150 50 L185 82 M260 110 L250 50 L215 82"/>
<circle cx="175" cy="140" r="10"/><circle cx="225" cy="140" r="10"/>
<path d="M200 165 L190 178 L210 178 Z"/>
<path d="M170 180 L110 170 M170 185 L110 190 M230 180 L290 170 M230 185 L290 190"/>
<ellipse cx="200" cy="290" rx="90" ry="70"/>
</g><path d="M0 365 L400 365" stroke="#000" stroke-width="8"/></svg>)";
}

// A scanned drawing's kind of hairline: a ring 0.8 px wide in dark grey, anti-aliased (its
// pixels from near black to light grey as the circle crosses them), beside a solid black
// shape that pulls the threshold between ink and paper down.
inline void hairlineRaster(const std::string& name)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 660, 460);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_rectangle(cr, 30, 150, 150, 160);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.27, 0.27, 0.27);
    cairo_set_line_width(cr, 0.8);
    cairo_arc(cr, 420, 230, 180, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, name.c_str());
    cairo_surface_destroy(s);
}

// A toadstool: a red cap with white spots, a beige stem, green grass, all outlined in black
// strokes 2 units wide in a 200 x 200 view (about 4.6 px on the page).
inline void flatOutlined(const std::string& name)
{
    std::ofstream(name) << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 200" width="200" height="200">
<g stroke="#000" stroke-width="2">
<rect x="0" y="160" width="200" height="40" fill="#3a9a30"/>
<path d="M85 100 L80 165 L120 165 L115 100 Z" fill="#f0e0b0"/>
<path d="M30 105 Q100 10 170 105 Z" fill="#d02020"/>
<circle cx="70" cy="80" r="9" fill="#fff"/><circle cx="105" cy="60" r="11" fill="#fff"/>
<circle cx="135" cy="85" r="8" fill="#fff"/>
</g></svg>)";
}

// Flat colour with no outline: a 4 x 4 chessboard of red and blue, a yellow sun on light blue.
inline void flatPlain(const std::string& name)
{
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 300 200" width="300" height="200">)"
                      R"(<rect width="300" height="200" fill="#a8d8f0"/><circle cx="240" cy="50" r="30" fill="#f8d020"/>)";
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++)
            svg += "<rect x=\"" + std::to_string(20 + c * 40) + "\" y=\"" + std::to_string(30 + r * 40) +
                   "\" width=\"40\" height=\"40\" fill=\"" + ((r + c) % 2 ? "#2040c0" : "#d03030") + "\"/>";
    std::ofstream(name) << svg << "</svg>";
}

// A ball drawn in stipple: an outline, and its shadow made of dots.
inline void stippled(const std::string& name)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 600, 450);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 3);
    cairo_arc(cr, 300, 225, 180, 0, 2 * M_PI);
    cairo_stroke(cr);
    uint32_t seed = 7;
    for (int i = 0; i < 2500; i++) {
        lcgStep(seed);
        const double a = (seed >> 8) % 6283 / 1000.0;
        lcgStep(seed);
        const double r = 175 * std::sqrt((seed >> 8) % 10000 / 10000.0);
        const double x = 300 + r * std::cos(a), y = 225 + r * std::sin(a);
        if (x - 300 + y - 225 < 60)
            continue;  // the lit half has no dots
        cairo_arc(cr, x, y, 1.6, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, name.c_str());
    cairo_surface_destroy(s);
}

// A photograph's kind of picture: a sky darkening upwards, a round sun with a soft edge, a green
// hill shaded across, and a light grain of noise over all of it.
inline void photoLike(const std::string& name)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1200, 800);
    cairo_t* cr = cairo_create(s);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 800);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.25, 0.45, 0.85);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.75, 0.85, 0.98);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    cairo_pattern_t* sun = cairo_pattern_create_radial(900, 200, 60, 900, 200, 110);
    cairo_pattern_add_color_stop_rgba(sun, 0, 1, 0.9, 0.3, 1);
    cairo_pattern_add_color_stop_rgba(sun, 1, 1, 0.9, 0.3, 0);
    cairo_set_source(cr, sun);
    cairo_paint(cr);
    cairo_pattern_destroy(sun);
    cairo_pattern_t* hill = cairo_pattern_create_linear(0, 450, 1200, 800);
    cairo_pattern_add_color_stop_rgb(hill, 0, 0.2, 0.6, 0.15);
    cairo_pattern_add_color_stop_rgb(hill, 1, 0.1, 0.35, 0.08);
    cairo_set_source(cr, hill);
    cairo_move_to(cr, 0, 800);
    cairo_line_to(cr, 0, 520);
    cairo_curve_to(cr, 300, 380, 700, 420, 1200, 560);
    cairo_line_to(cr, 1200, 800);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_pattern_destroy(hill);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    uint32_t seed = 11;
    unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < 800; y++)
        for (int x = 0; x < 1200; x++) {
            lcgStep(seed);
            const int d = int((seed >> 24) % 13) - 6;
            uint8_t* p = data + size_t(y) * cairo_image_surface_get_stride(s) + size_t(x) * 4;
            for (int c = 0; c < 3; c++)
                p[c] = uint8_t(std::clamp(p[c] + d, 0, 255));
        }
    cairo_surface_mark_dirty(s);
    cairo_surface_write_to_png(s, name.c_str());
    cairo_surface_destroy(s);
}

// A photograph's grain over the drawn surface, each colour channel of each pixel moved by up to
// 'amplitude' (the same pixels for the same seed), then written as a PNG and the surface freed.
inline void grainedToPng(cairo_surface_t* s, uint32_t seed, int amplitude, const std::string& name)
{
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int bytes = cairo_image_surface_get_stride(s) * cairo_image_surface_get_height(s);
    for (int i = 0; i < bytes; i++) {
        lcgStep(seed);
        if (i % 4 != 3)
            data[i] = uint8_t(std::clamp(int(data[i]) + int((seed >> 24) % uint32_t(2 * amplitude + 1)) - amplitude, 0, 255));
    }
    cairo_surface_mark_dirty(s);
    cairo_surface_write_to_png(s, name.c_str());
    cairo_surface_destroy(s);
}

// A red ball lit from the upper left, its shading one soft gradient from a pale highlight to a
// deep shadow, on a woven cloth: a fine check of two close browns with grain over all of it.
inline void litBall(const std::string& name)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1000, 700);
    cairo_t* cr = cairo_create(s);
    for (int y = 0; y < 700; y += 6)
        for (int x = 0; x < 1000; x += 6) {
            const bool odd = (x / 6 + y / 6) % 2;
            cairo_set_source_rgb(cr, odd ? 0.55 : 0.49, odd ? 0.42 : 0.37, odd ? 0.30 : 0.26);
            cairo_rectangle(cr, x, y, 6, 6);
            cairo_fill(cr);
        }
    cairo_pattern_t* ball = cairo_pattern_create_radial(430, 270, 20, 500, 350, 220);
    cairo_pattern_add_color_stop_rgb(ball, 0, 1, 0.62, 0.55);
    cairo_pattern_add_color_stop_rgb(ball, 1, 0.45, 0.04, 0.04);
    cairo_set_source(cr, ball);
    cairo_arc(cr, 500, 350, 220, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(ball);
    cairo_destroy(cr);
    grainedToPng(s, 5, 8, name);
}

// Thirty coins on a dark cloth, five rows of six, each lit from above (a soft gradient across
// it) and grained like a photograph: more shapes than a page usually has, every one distinct.
inline void coins(const std::string& name)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 900, 630);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.16, 0.16, 0.18);
    cairo_paint(cr);
    for (int row = 0; row < 5; row++)
        for (int column = 0; column < 6; column++) {
            const double x = 90 + column * 144, y = 75 + row * 120, r = 40 + (row + column) % 3 * 4;
            cairo_pattern_t* lit = cairo_pattern_create_linear(x, y - r, x, y + r);
            cairo_pattern_add_color_stop_rgb(lit, 0, 0.82, 0.80, 0.74);
            cairo_pattern_add_color_stop_rgb(lit, 1, 0.52, 0.50, 0.46);
            cairo_set_source(cr, lit);
            cairo_arc(cr, x, y, r, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_pattern_destroy(lit);
        }
    cairo_destroy(cr);
    grainedToPng(s, 9, 6, name);
}

// Gravel: thousands of small stones of every colour, touching. No page can come of it.
inline void busy(const std::string& name)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 600);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
    cairo_paint(cr);
    uint32_t seed = 3;
    auto next = [&] { return lcgStep(seed) >> 8; };
    for (int i = 0; i < 12000; i++) {
        cairo_set_source_rgb(cr, next() % 256 / 255.0, next() % 256 / 255.0, next() % 256 / 255.0);
        cairo_arc(cr, next() % 800, next() % 600, 3 + next() % 6, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, name.c_str());
    cairo_surface_destroy(s);
}

// Grass seen from above: short grey blades at every angle over grey, grain in every pixel and
// only a few strong edges, none of them a shape.
inline void grass(const std::string& name)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 600);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.45, 0.45, 0.45);
    cairo_paint(cr);
    uint32_t seed = 7;
    auto next = [&] { return lcgStep(seed) >> 8; };
    cairo_set_line_width(cr, 1.5);
    for (int i = 0; i < 20000; i++) {
        const double grey = 0.15 + next() % 70 / 100.0, x = next() % 800, y = next() % 600, a = next() % 628 / 100.0;
        cairo_set_source_rgb(cr, grey, grey, grey);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 9 * std::cos(a), y + 9 * std::sin(a));
        cairo_stroke(cr);
    }
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    for (int i = 0; i < cairo_image_surface_get_stride(s) * 600; i++)
        if (i % 4 != 3) data[i] = uint8_t(std::clamp(int(data[i]) + int(next() % 17) - 8, 0, 255));
    cairo_surface_mark_dirty(s);
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, name.c_str());
    cairo_surface_destroy(s);
}

// A small drawing in the middle of a wide white canvas: a house (a square under a roof) with
// a window, 120 pixels across on a canvas of 1200 x 500.
inline void smallOnWide(const std::string& name)
{
    std::ofstream(name) << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1200 500" width="1200" height="500">
<g fill="none" stroke="#000" stroke-width="3">
<rect x="540" y="240" width="120" height="100"/><path d="M530 240 L600 170 L670 240 Z"/>
<rect x="565" y="265" width="30" height="30"/></g></svg>)";
}

// A playing card filling its picture: a cream face with no outline, white only in its rounded
// corners, a red diamond in the middle.
inline void paleCard(const std::string& name)
{
    std::ofstream(name) << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 300 420" width="300" height="420">
<rect width="300" height="420" rx="24" fill="#f2f4d8"/>
<path d="M150 150 L190 210 L150 270 L110 210 Z" fill="#d02020"/></svg>)";
}

// An orange whose leaf's tip touches the right edge of the picture, its stem the top: a pocket of
// white paper between stem, leaf and the picture's edges.
inline void leafAtTheEdge(const std::string& name)
{
    std::ofstream(name) << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 300" width="200" height="300">
<circle cx="100" cy="190" r="95" fill="#f08020" stroke="#000" stroke-width="3"/>
<path d="M100 95 L100 0" stroke="#3a2010" stroke-width="6"/>
<path d="M100 40 Q150 0 200 30 Q150 70 100 40 Z" fill="#30a030" stroke="#000" stroke-width="3"/></svg>)";
}

// A sprig of tiny yellow berries outlined in black across a green box: at the page's size the
// berries are specks of colour in a clump of ink.
inline void darkClump(const std::string& name)
{
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 300 200" width="300" height="200">)"
                      R"(<rect x="20" y="60" width="260" height="90" fill="#40a040" stroke="#000" stroke-width="2"/>)"
                      R"(<g fill="#f0d020" stroke="#000" stroke-width="1">)";
    for (int i = 0; i < 45; i++)
        svg += "<circle cx=\"" + std::to_string(60 + 4 * i) + "\" cy=\"" + std::to_string(100 + i % 2 * 4) + "\" r=\"3\"/>";
    std::ofstream(name) << svg << "</g></svg>";
}

// A blue balloon on a pale grey string 1.2 units wide running to the bottom of the picture.
inline void balloonOnAString(const std::string& name)
{
    std::ofstream(name) << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 300 400" width="300" height="400">
<ellipse cx="150" cy="110" rx="80" ry="100" fill="#2050d0"/>
<path d="M150 210 Q130 300 150 400" stroke="#888" stroke-width="1.2" fill="none"/></svg>)";
}

// A red ball shaded as clip art shades it: a radial gradient from a pale shine at its upper left
// to dark red at its rim, with no outline, on white.
inline void shadedBall(const std::string& name)
{
    std::ofstream(name) << R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 300 300" width="300" height="300">
<defs><radialGradient id="shade" cx="0.35" cy="0.3" r="0.75">
<stop offset="0" stop-color="#ffc0c0"/><stop offset="1" stop-color="#900808"/></radialGradient></defs>
<circle cx="150" cy="150" r="130" fill="url(#shade)"/></svg>)svg";
}

// A tall bird whose head and feet touch the top and bottom of its picture and whose pointed
// tail touches its right edge, as clip art drawn to its own box does, on a twig that runs to
// its left edge: in black outline only, or filled in red.
inline void tailToTheEdge(const std::string& name, const char* fill)
{
    std::ofstream(name) << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 300 460" width="300" height="460">
<path d="M150 3 L60 200 L100 457 L200 300 L299 250 L200 200 Z" fill=")"
                        << fill << R"(" stroke="#000" stroke-width="5" stroke-linejoin="round"/>
<path d="M0 300 L82 330" stroke="#000" stroke-width="5"/></svg>)";
}

// A painting that fills its 660 x 400 box to its edges: a pale sky (too pale to tell from paper
// by lightness alone) over a green field, a yellow sun outlined in black. On the page it has a
// margin of 30 rows above and below.
inline void skyToItsBox(const std::string& name)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 660, 400);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0xea / 255.0, 0xf4 / 255.0, 0xfc / 255.0);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.36, 0.72, 0.36);
    cairo_rectangle(cr, 0, 260, 660, 140);
    cairo_fill(cr);
    cairo_arc(cr, 330, 130, 50, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 0.84, 0);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, name.c_str());
    cairo_surface_destroy(s);
}

// A photograph of two cups on a white table in front of a grey wall, filling its 660 x 400 box:
// the table runs to the box's bottom edge, between and beside the cups.
inline void cupsOnATable(const std::string& name)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 660, 400);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.985, 0.985, 0.985);
    cairo_rectangle(cr, 0, 240, 660, 160);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.48, 0.29, 0.16);
    cairo_rectangle(cr, 140, 150, 120, 170);
    cairo_rectangle(cr, 400, 160, 120, 170);
    cairo_fill(cr);
    cairo_destroy(cr);
    grainedToPng(s, 21, 3, name);
}

// A face drawn with a broad pen, 16 units wide, in a 600 x 400 view: outline, two eyes, a smile.
inline void thickOutline(const std::string& name)
{
    std::ofstream(name) << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 600 400" width="600" height="400">
<g fill="none" stroke="#000" stroke-width="16" stroke-linecap="round">
<ellipse cx="300" cy="200" rx="200" ry="140"/><circle cx="220" cy="170" r="40"/><circle cx="380" cy="170" r="40"/>
<path d="M220 260 Q300 310 380 260"/></g></svg>)";
}

// Confetti: 500 little strips of seven colours strewn over white paper, many touching.
inline void confetti(const std::string& name)
{
    const char* colours[] = {"#e02018", "#20a040", "#2040e0", "#f0c020", "#c040c0", "#20c0c0", "#f08020"};
    uint32_t seed = 7;
    auto next = [&](int below) {
        lcgStep(seed);
        return int((seed >> 8) % uint32_t(below));
    };
    std::ofstream svg(name);
    svg << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 600 400" width="600" height="400">)";
    for (int k = 0; k < 500; k++) {
        const int x = 20 + next(560), y = 20 + next(360);
        svg << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"22\" height=\"9\" fill=\"" << colours[next(7)]
            << "\" transform=\"rotate(" << next(180) << " " << x << " " << y << ")\"/>";
    }
    svg << "</svg>";
}

// A red beetle outlined in black, with a black head and six black legs 9 units wide on the
// paper: the legs are shapes of the drawing, not outlines between two colours.
inline void blackLeggedBeetle(const std::string& name)
{
    std::ofstream(name) << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 600 400" width="600" height="400">
<g stroke="#000" stroke-width="9" fill="none" stroke-linecap="round">
<path d="M230 150 L150 90 L110 110 M220 200 L120 200 L90 240 M230 250 L150 310 L120 300"/>
<path d="M370 150 L450 90 L490 110 M380 200 L480 200 L510 240 M370 250 L450 310 L480 300"/></g>
<circle cx="300" cy="95" r="45" fill="#000"/>
<ellipse cx="300" cy="220" rx="100" ry="120" fill="#e02018" stroke="#000" stroke-width="4"/>
<circle cx="260" cy="190" r="18" fill="#000"/><circle cx="340" cy="260" r="18" fill="#000"/></svg>)";
}

// A red cap with a yellow spot, both outlined in black with a broad pen, 10 units wide.
inline void thickOutlinedColours(const std::string& name)
{
    std::ofstream(name) << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 600 400" width="600" height="400">
<g stroke="#000" stroke-width="10"><ellipse cx="300" cy="200" rx="220" ry="150" fill="#d82818"/>
<circle cx="300" cy="200" r="60" fill="#f0e040"/></g></svg>)";
}

// An oval and an arch in it drawn with a broad pale green pen, 10 units wide.
inline void paleBroadPen(const std::string& name)
{
    std::ofstream(name) << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 600 400" width="600" height="400">
<g fill="none" stroke="#c8f0a0" stroke-width="10"><ellipse cx="300" cy="200" rx="220" ry="150"/>
<path d="M200 300 Q300 100 400 300"/></g></svg>)";
}

// A black record with a thin white ring just inside its rim and a blue label: a dark shape whose
// face is an area.
inline void record(const std::string& name)
{
    std::ofstream(name) << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 600 400" width="600" height="400">
<ellipse cx="300" cy="200" rx="240" ry="170" fill="#000"/>
<ellipse cx="300" cy="200" rx="228" ry="158" fill="none" stroke="#fff" stroke-width="3"/>
<ellipse cx="300" cy="200" rx="80" ry="56" fill="#2030e0"/></svg>)";
}

// A barn's wall of planks whose lines stop a few units short of the wall's sides, as hatching
// drawn by hand does.
inline void hatchedPlanks(const std::string& name)
{
    std::ofstream(name) << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 600 400" width="600" height="400">
<g fill="none" stroke="#000" stroke-width="2"><rect x="100" y="120" width="400" height="240"/>
<path d="M100 120 L300 30 L500 120"/>
<path d="M106 160 H494 M108 200 H492 M105 240 H495 M107 280 H493 M106 320 H494"/></g></svg>)";
}

// A colouring sketch in grey hairlines whose strokes do not quite meet: a head of four strokes
// with gaps of 4 to 6 units between them (7 to 11 pixels on the page), two eyes.
inline void gappySketch(const std::string& name)
{
    std::ofstream(name) << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 600 400" width="600" height="400">
<g fill="none" stroke="#555" stroke-width="0.8">
<path d="M300 50 C 380 50 420 120 401 194"/><path d="M399 199 C 380 260 330 280 300 280"/>
<path d="M294 280 C 230 280 190 220 200 160"/><path d="M201 154 C 215 90 250 52 295 50"/>
<circle cx="265" cy="140" r="12"/><circle cx="335" cy="140" r="12"/></g></svg>)";
}

// A sparse drawing of a house whose walls stop short of its roof and of its floor, by 15 and 16
// units (about 3 % of the page's width, wider than a sketch's gaps), a closed window in it.
inline void openCorners(const std::string& name)
{
    std::ofstream(name) << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 600 400" width="600" height="400">
<g fill="none" stroke="#000" stroke-width="3">
<path d="M100 160 L300 40 L500 160"/><path d="M110 170 L110 360"/><path d="M490 170 L490 360"/>
<path d="M125 360 L475 360"/><rect x="180" y="220" width="60" height="50"/></g></svg>)";
}

// An ostrich in flat colour with no outline: a black body, a pale pink neck, head and legs, a
// light grey wing on the body, on white.
inline void ostrich(const std::string& name)
{
    std::ofstream(name) << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 600 400" width="600" height="400">
<rect width="600" height="400" fill="#fff"/><ellipse cx="300" cy="250" rx="130" ry="70" fill="#111"/>
<path d="M380 230 Q420 120 400 60" stroke="#f4d0d8" stroke-width="22" fill="none"/>
<circle cx="400" cy="55" r="22" fill="#f4d0d8"/><path d="M260 310 L250 390 M330 310 L340 390" stroke="#f4d0d8" stroke-width="12"/>
<ellipse cx="220" cy="240" rx="50" ry="40" fill="#eee"/></svg>)";
}

// A sock drawn in a fine grey pen, with its wool's hairs 14 units long standing off the outline
// (or none, 'hairs' false), and two lines that are the drawing's own: a washing line from its
// heel to the picture's right edge and a stroke from its toe that stops 20 units short of a peg.
// The hairs stay inside the drawing's bounds, so both are drawn at one scale.
inline void hairySock(const std::string& name, bool hairs = true)
{
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 600 400" width="600" height="400">)"
                      R"(<rect width="600" height="400" fill="#fff"/><g fill="none" stroke="#333" stroke-width="1.4">)"
                      R"(<path d="M250 60 L350 60 L350 230 Q350 330 250 330 L170 330 Q130 330 130 290 Q130 250 170 250 L250 250 Z"/>)"
                      R"(<path d="M350 200 L600 200"/><path d="M130 290 L60 290"/><path d="M40 250 L40 330"/>)";
    // Hairs along the leg's two sides and the foot's sole, each at a slant.
    const struct { double x, y, dx, dy; } slants[] = {
        {250, 100, -10, -10}, {250, 160, -12, 7}, {350, 110, 12, -7}, {350, 150, 10, 10},
        {200, 330, -7, -12}, {280, 330, 8, -11}, {300, 60, 6, 13}, {270, 60, -6, 13},
    };
    for (const auto& h : slants)
        if (hairs)
            svg += "<path d=\"M" + std::to_string(h.x) + " " + std::to_string(h.y) + " l" + std::to_string(h.dx) + " " +
                   std::to_string(h.dy) + "\"/>";
    std::ofstream(name) << svg << "</g></svg>";
}

// A red ball outlined in dark red, r 100 about the middle of a 660 x 460 photograph whose
// background is out of focus: broad soft blends of green and brown, no edge in them.
inline void subjectOnABlur(const std::string& name)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 660, 460);
    cairo_t* cr = cairo_create(s);
    cairo_pattern_t* across = cairo_pattern_create_linear(0, 0, 660, 460);
    cairo_pattern_add_color_stop_rgb(across, 0, 0.25, 0.45, 0.2);
    cairo_pattern_add_color_stop_rgb(across, 0.5, 0.5, 0.4, 0.25);
    cairo_pattern_add_color_stop_rgb(across, 1, 0.2, 0.35, 0.15);
    cairo_set_source(cr, across);
    cairo_paint(cr);
    cairo_pattern_destroy(across);
    cairo_pattern_t* glow = cairo_pattern_create_radial(150, 120, 10, 150, 120, 220);
    cairo_pattern_add_color_stop_rgba(glow, 0, 0.75, 0.8, 0.5, 0.8);
    cairo_pattern_add_color_stop_rgba(glow, 1, 0.75, 0.8, 0.5, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    cairo_arc(cr, 330, 230, 100, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.8, 0.1, 0.1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.3, 0.02, 0.02);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_destroy(cr);
    grainedToPng(s, 5, 3, name);
}

// A leaf in focus on flowers and leaves out of focus, 660 x 460: the background broad soft blobs
// of orange, yellow and dark green with no edge among them, and a few dark specks in them; the leaf about the middle, its two halves of two greens
// either side of a dark midrib, sharp against the blur.
inline void leafOnBlurredLeaves(const std::string& name)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 660, 460);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.3, 0.45, 0.2);
    cairo_paint(cr);
    const struct { double x, y, r, red, green, blue; } blobs[] = {
        {80, 80, 220, 0.95, 0.6, 0.1}, {600, 60, 220, 0.1, 0.25, 0.05}, {560, 420, 240, 0.9, 0.8, 0.2},
        {60, 430, 220, 0.08, 0.2, 0.04}, {330, 0, 160, 0.85, 0.45, 0.1}, {330, 470, 150, 0.7, 0.75, 0.3},
    };
    for (const auto& b : blobs) {
        cairo_pattern_t* glow = cairo_pattern_create_radial(b.x, b.y, 0, b.x, b.y, b.r);
        cairo_pattern_add_color_stop_rgba(glow, 0, b.red, b.green, b.blue, 0.9);
        cairo_pattern_add_color_stop_rgba(glow, 1, b.red, b.green, b.blue, 0);
        cairo_set_source(cr, glow);
        cairo_paint(cr);
        cairo_pattern_destroy(glow);
    }
    // Dark specks in the blur: the gaps between leaves far behind, a few pixels across.
    const struct { double x, y; } specks[] = {{90, 200}, {560, 160}, {120, 380}, {600, 300}, {300, 60}, {450, 400}};
    for (const auto& k : specks) {
        cairo_arc(cr, k.x, k.y, 4, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.05, 0.08, 0.02);
        cairo_fill(cr);
    }
    // The halves: above the midrib (y 230 from x 170 to 490) the lighter, below it the darker.
    cairo_move_to(cr, 170, 230);
    cairo_curve_to(cr, 250, 110, 420, 110, 490, 230);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.45, 0.8, 0.2);
    cairo_fill(cr);
    cairo_move_to(cr, 170, 230);
    cairo_curve_to(cr, 250, 350, 420, 350, 490, 230);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.2, 0.55, 0.1);
    cairo_fill(cr);
    cairo_move_to(cr, 150, 230);
    cairo_line_to(cr, 490, 230);
    cairo_set_source_rgb(cr, 0.1, 0.2, 0.05);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_destroy(cr);
    grainedToPng(s, 11, 3, name);
}

// A ladybird on a grass stem, 660 x 460, the stem and the bug in focus in front of grass and
// flowers out of focus: broad soft blobs of green and pale blue with no edge in them. The bug
// is small, a red shell of 15 x 11 about (470, 190) with two black spots and a black head
// below it on the stem, sitting on a stem 7 pixels wide running from (40, 60) to (660, 330).
inline void ladybirdOnAStem(const std::string& name)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 660, 460);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.35, 0.5, 0.2);
    cairo_paint(cr);
    const struct { double x, y, r, red, green, blue; } blobs[] = {
        {100, 120, 200, 0.55, 0.7, 0.3}, {560, 80, 180, 0.2, 0.35, 0.1}, {420, 400, 170, 0.55, 0.65, 0.9},
        {80, 420, 200, 0.15, 0.3, 0.08}, {300, 250, 140, 0.45, 0.6, 0.25},
    };
    for (const auto& b : blobs) {
        cairo_pattern_t* glow = cairo_pattern_create_radial(b.x, b.y, 0, b.x, b.y, b.r);
        cairo_pattern_add_color_stop_rgba(glow, 0, b.red, b.green, b.blue, 0.9);
        cairo_pattern_add_color_stop_rgba(glow, 1, b.red, b.green, b.blue, 0);
        cairo_set_source(cr, glow);
        cairo_paint(cr);
        cairo_pattern_destroy(glow);
    }
    cairo_move_to(cr, 40, 60);
    cairo_line_to(cr, 660, 330);
    cairo_set_source_rgb(cr, 0.4, 0.72, 0.25);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    cairo_arc(cr, 462, 200, 7, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.05);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, 470, 190);
    cairo_scale(cr, 15, 11);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.85, 0.15, 0.05);
    cairo_fill(cr);
    for (double x : {463.0, 478.0}) {
        cairo_arc(cr, x, 188, 2.5, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.05, 0.05, 0.05);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    grainedToPng(s, 17, 3, name);
}

// A wallpaper of smooth colour only: blue at the top left to orange at the bottom right.
inline void gradientOnly(const std::string& name)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 660, 460);
    cairo_t* cr = cairo_create(s);
    paintGradient(cr, 0, 0, 660, 460, {0.2, 0.4, 0.8}, {0.95, 0.65, 0.25});
    cairo_destroy(cr);
    grainedToPng(s, 9, 2, name);
}

// An even texture, 660 x 460: pale flecks of 1 to 4 pixels strewn thick over a soft gradient
// from green at the bottom left to purple at the top right, as a photograph of felt or stone.
inline void mottledTexture(const std::string& name)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 660, 460);
    cairo_t* cr = cairo_create(s);
    paintGradient(cr, 0, 460, 660, 0, {0.3, 0.45, 0.2}, {0.5, 0.35, 0.65});
    uint32_t seed = 3;
    auto next = [&]() {
        lcgStep(seed);
        return (seed >> 8) / 16777216.0;
    };
    for (int i = 0; i < 9000; i++) {
        const double x = next() * 660, y = next() * 460, r = 1 + 3 * next() * next();
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.85, 0.85, 0.8, 0.25 + 0.35 * next());
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    grainedToPng(s, 5, 8, name);
}

// A road under a stormy sky, 660 x 460, as a passing photograph shows it: the sky darkening
// upwards, a dark field whose grain is strong (a field of stubble far off), and a road of grey
// with a pale rail along it, a band 4 pixels wide: two boundaries that close together.
inline void roadUnderASky(const std::string& name)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 660, 460);
    cairo_t* cr = cairo_create(s);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 260);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.25, 0.3, 0.42);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.6, 0.65, 0.8);
    cairo_set_source(cr, sky);
    cairo_rectangle(cr, 0, 0, 660, 260);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    cairo_set_source_rgb(cr, 0.12, 0.16, 0.1);
    cairo_rectangle(cr, 0, 260, 660, 60);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.32, 0.32, 0.35);
    cairo_rectangle(cr, 0, 320, 660, 140);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.8, 0.82, 0.85);
    cairo_rectangle(cr, 0, 345, 660, 4);
    cairo_fill(cr);
    cairo_destroy(cr);
    grainedToPng(s, 7, 3, name);
}

}  // namespace corpus
