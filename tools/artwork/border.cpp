// The wooden frame around the page: four mitred boards with a rounded outer bead, a flat field
// on which the buttons stand and a moulding that steps down to the page, lit from the top left.
// It is drawn as one 800x600 picture and cut into the two border bitmaps, so the corners join
// without a seam the program could show.
#include <cmath>

#include "furniture.h"

namespace artwork {
namespace {

constexpr int kScreenW = 800, kScreenH = 600, kBand = 70;

// Height of the board's surface at a depth d (pixels from the outer edge).
double profileHeight(double d) {
    if (d < 7) {
        double t = 1 - d / 7;
        return 4 * std::sqrt(std::max(0.0, 1 - t * t));
    }
    if (d < 9) return 4 - 0.9 * std::sin(M_PI * (d - 7) / 2);
    if (d < 58) return 4;
    if (d < 60.5) return 4 + 0.7 * std::sin(M_PI * (d - 58) / 2.5);
    if (d < 67) return 4 * (1 - smoothstep(60.5, 67, d));
    return 0;
}

struct Board {
    double d;      // depth from the outer edge
    double u;      // position along the board
    double nx, ny; // outward normal of the board's edge
    uint32_t seed;
};

Rgb framePixel(double x, double y) {
    Board boards[4] = {
        {y, x, 0, -1, 11},                       // top
        {kScreenH - y, x, 0, 1, 23},             // bottom
        {x, y, -1, 0, 37},                       // left
        {kScreenW - x, y, 1, 0, 41},             // right
    };
    int first = 0, second = -1;
    for (int i = 1; i < 4; ++i)
        if (boards[i].d < boards[first].d) first = i;
    for (int i = 0; i < 4; ++i)
        if (i != first && (second < 0 || boards[i].d < boards[second].d)) second = i;
    const Board& b = boards[first];

    const WoodTone tone = honeyWood();
    Rgb wood = woodColor(b.u + b.seed * 91.0, b.d + 3.0, b.seed, tone);

    // Lambert shading of the profile's slope; the flat field comes out at exactly 1.
    double slope = (profileHeight(b.d + 0.25) - profileHeight(b.d - 0.25)) / 0.5;
    double n[3] = {slope * b.nx, slope * b.ny, 1.0};
    double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    const double light[3] = {-0.45, -0.55, 0.70};
    double lambert = (n[0] * light[0] + n[1] * light[1] + n[2] * light[2]) / len;
    double shade = 0.35 + 0.65 * lambert / light[2];
    shade = std::min(1.35, std::max(0.45, shade));
    // The rebate next to the page lies in the frame's shadow.
    if (b.d > 66) shade *= 0.62 - 0.06 * (b.d - 66);
    // The outermost pixel is the board's dark edge.
    if (b.d < 1.2) shade *= 0.55;

    // Mitre joint: a fine dark line where two boards meet.
    double gap = boards[second].d - b.d;
    if (gap < 1.1) shade *= 0.72 + 0.28 * gap / 1.1;

    return scale(wood, shade);
}

void drawPlaque(cairo_t* cr) {
    // Brass rim, then the flat field the title strip sits on.
    roundedRect(cr, 322, 553, 156, 26, 6);
    softShadow(cr, 1.5, 2, 2.5, 0.45);
    cairo_pattern_t* brass = cairo_pattern_create_linear(0, 553, 0, 579);
    cairo_pattern_add_color_stop_rgb(brass, 0, 0.97, 0.86, 0.52);
    cairo_pattern_add_color_stop_rgb(brass, 0.5, 0.83, 0.64, 0.26);
    cairo_pattern_add_color_stop_rgb(brass, 1, 0.60, 0.42, 0.14);
    cairo_set_source(cr, brass);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(brass);
    setSource(cr, hex(0x5A3A12));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);

    roundedRect(cr, 325.5, 556.5, 149, 19, 4);
    setSource(cr, plaqueColor());
    cairo_fill_preserve(cr);
    setSource(cr, hex(0x7A5520), 0.9);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

}  // namespace

Rgb plaqueColor() { return hex(0xF7ECCB); }

Canvas drawFrame(const Output& out) {
    Canvas screen(kScreenW, kScreenH);
    screen.flush();
    for (int y = 0; y < kScreenH; ++y)
        for (int x = 0; x < kScreenW; ++x) {
            if (x >= kBand && x < kScreenW - kBand && y >= kBand && y < kScreenH - kBand) {
                screen.setPixel(x, y, 0xFFFFFFFF);
                continue;
            }
            Rgb sum;
            for (int s = 0; s < 4; ++s) {
                Rgb c = framePixel(x + 0.25 + 0.5 * (s & 1), y + 0.25 + 0.5 * (s >> 1));
                sum.r += c.r / 4;
                sum.g += c.g / 4;
                sum.b += c.b / 4;
            }
            auto q = [](double v) { return uint32_t(clamp01(v) * 255 + 0.5); };
            screen.setPixel(x, y, 0xFF000000U | q(sum.r) << 16 | q(sum.g) << 8 | q(sum.b));
        }
    screen.dirty();
    drawPlaque(screen.cr());
    screen.flush();

    Canvas topBottom(kScreenW, 2 * kBand);
    topBottom.paste(screen.crop(0, 0, kScreenW, kBand), 0, 0);
    topBottom.paste(screen.crop(0, kScreenH - kBand, kScreenW, kBand), 0, kBand);
    saveBitmap24(out, "TopBottomBorder", "TopBottomBorder", topBottom);

    const int sideH = kScreenH - 2 * kBand;
    Canvas leftRight(2 * kBand, sideH);
    leftRight.paste(screen.crop(0, kBand, kBand, sideH), 0, 0);
    leftRight.paste(screen.crop(kScreenW - kBand, kBand, kBand, sideH), kBand, 0);
    saveBitmap24(out, "LeftRightBorder", "LeftRightBorder", leftRight);
    return screen;
}

}  // namespace artwork
