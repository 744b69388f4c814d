// The intro screen: a green woven cloth (a tile and its shadowed twin), the wooden panel that
// also backs three of the dialogs, the title picture and the small print. The panel and the
// small print are 8-bit pictures sharing one colour table, so the print's corners, cut from
// the panel, match it exactly.
#include <cmath>

#include "flowers.h"
#include "furniture.h"
#include "landscape.h"
#include "words.h"

namespace artwork {
namespace {

constexpr int kPanel = 360;

// Basket weave: threads running across in two quarters, up and down in the other two.
Canvas dotTile(double k) {
    const Rgb light = hex(0x86C95F), mid = hex(0x5EA842), dark = hex(0x3C7F2C), deep = hex(0x2C6222);
    Canvas t(8, 8);
    t.flush();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool across = ((x / 4) + (y / 4)) % 2 == 0;
            int along = across ? x % 4 : y % 4;   // position along the thread
            int over = across ? y % 4 : x % 4;    // position across the two threads
            Rgb c = over % 2 == 0 ? light : mid;
            if (over == 3) c = dark;
            if (along == 3) c = mix(c, deep, 0.55);  // the thread dips under its neighbour
            if (along == 0) c = lighten(c, 0.08);
            c = scale(c, k);
            auto q = [](double v) { return uint32_t(clamp01(v) * 255 + 0.5); };
            t.setPixel(x, y, 0xFF000000U | q(c.r) << 16 | q(c.g) << 8 | q(c.b));
        }
    t.dirty();
    return t;
}

// The panel: a raised rounded frame of mitred boards around a flat field of wood.
Rgb panelPixel(double x, double y) {
    const double band = 16;
    double dist[4] = {y, kPanel - y, x, kPanel - x};
    const double nx[4] = {0, 0, -1, 1}, ny[4] = {-1, 1, 0, 0};
    int first = 0;
    for (int i = 1; i < 4; ++i)
        if (dist[i] < dist[first]) first = i;
    double d = dist[first];
    double second = 1e9;
    for (int i = 0; i < 4; ++i)
        if (i != first) second = std::min(second, dist[i]);
    WoodTone tone = honeyWood();
    if (d >= band) {
        tone.light = hex(0xE2B57C);
        tone.dark = hex(0xB9844E);
        tone.ringPitch = 9;
        tone.contrast = 0.8;
        Rgb c = woodColor(x + 400, y + 3, 71, tone);
        // The frame throws a soft shadow onto the field along its top and left.
        double shadowTop = 1 - 0.30 * (1 - smoothstep(band, band + 6, std::min(y, x)));
        return scale(c, shadowTop);
    }
    auto height = [&](double dd) {
        if (dd < 1) return 0.0;
        double t = (dd - 1) / (band - 1);
        return 4.5 * std::sin(M_PI * std::pow(t, 0.8));
    };
    double slope = (height(d + 0.25) - height(d - 0.25)) / 0.5;
    double n[3] = {slope * nx[first], slope * ny[first], 1.0};
    double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    const double light[3] = {-0.45, -0.55, 0.70};
    double lambert = (n[0] * light[0] + n[1] * light[1] + n[2] * light[2]) / len;
    double shade = std::min(1.35, std::max(0.5, 0.35 + 0.65 * lambert / light[2]));
    if (d < 1.2) shade *= 0.5;
    if (second - d < 1.1) shade *= 0.72 + 0.28 * (second - d) / 1.1;
    double u = first < 2 ? x : y;
    return scale(woodColor(u + first * 131, d, 53 + uint32_t(first), tone), shade);
}

Canvas drawPanel() {
    Canvas p(kPanel, kPanel);
    p.flush();
    for (int y = 0; y < kPanel; ++y)
        for (int x = 0; x < kPanel; ++x) {
            Rgb sum;
            for (int s = 0; s < 4; ++s) {
                Rgb c = panelPixel(x + 0.25 + 0.5 * (s & 1), y + 0.25 + 0.5 * (s >> 1));
                sum.r += c.r / 4;
                sum.g += c.g / 4;
                sum.b += c.b / 4;
            }
            auto q = [](double v) { return uint32_t(clamp01(v) * 255 + 0.5); };
            p.setPixel(x, y, 0xFF000000U | q(sum.r) << 16 | q(sum.g) << 8 | q(sum.b));
        }
    p.dirty();
    return p;
}

// Playful lettering: each letter its own colour, bobbing a little, outlined twice.
void bouncyLine(cairo_t* cr, const std::string& text, double cx, double baseline, double size,
                const std::vector<Rgb>& colors, uint32_t seed) {
    Font font{"DejaVu Sans", true, size, false};
    selectFont(cr, font);
    const double tracking = size * 0.05;
    double total = inkExtents(cr, text).x_advance + tracking * double(text.size() - 1);
    double x = cx - total / 2;
    for (size_t i = 0; i < text.size(); ++i) {
        std::string ch(1, text[i]);
        cairo_text_extents_t e = inkExtents(cr, ch);
        if (ch != " ") {
            double bob = (noise2(double(i) * 0.9, 0.5, seed) - 0.5) * size * 0.12;
            double tilt = (noise2(double(i) * 0.9, 3.5, seed) - 0.5) * 0.22;
            cairo_save(cr);
            cairo_translate(cr, x + e.x_advance / 2, baseline + bob);
            cairo_rotate(cr, tilt);
            cairo_new_path(cr);
            cairo_move_to(cr, -e.x_advance / 2, 0);
            cairo_text_path(cr, ch.c_str());
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            setSource(cr, hex(0x3A1E08));
            cairo_set_line_width(cr, size * 0.13);
            cairo_stroke_preserve(cr);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_set_line_width(cr, size * 0.07);
            cairo_stroke_preserve(cr);
            Rgb c = colors[i % colors.size()];
            cairo_pattern_t* g = cairo_pattern_create_linear(0, -size * 0.75, 0, 0);
            Rgb top = lighten(c, 0.35);
            cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
            cairo_pattern_add_color_stop_rgb(g, 1, c.r, c.g, c.b);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
            cairo_restore(cr);
        }
        x += e.x_advance + tracking;
    }
}

Canvas titlePicture(const Canvas& panel) {
    const int w = 332, h = 212;
    Canvas pic = panel.crop(14, 14, w, h);
    cairo_t* cr = pic.cr();
    cairo_new_path(cr);
    roundedRect(cr, 2, 2, w - 5, h - 5, 14);
    softShadow(cr, 1.5, 2, 2.5, 0.55);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    Landscape land;
    land.skyTop = Rgb{0.40, 0.70, 0.98};
    land.skyHorizon = Rgb{0.80, 0.93, 1.0};
    land.sunX = 300;
    land.sunY = 32;
    land.sunRadius = 16;
    land.clouds = {{30, 30, 60}, {200, 20, 44}};
    land.hills = {{160, 80, 128, 170, 150, 138, hex(0x8FD165), {}}, {182, 110, 160, 220, 186, 168, hex(0x5DB443), {}}};
    drawLandscape(cr, Box{0, 0, w, h}, land);

    const std::vector<Rgb> bright = {hex(0xFF4B3E), hex(0xFF9F1C), hex(0xFFD21F), hex(0x4CC24A),
                                     hex(0x2F8FEF), hex(0x9B5DE5), hex(0xFF5C9E)};
    bouncyLine(cr, "Tintwell 4:", w / 2.0 - 8, 72, 38, bright, 5);
    bouncyLine(cr, "Florameda", w / 2.0, 130, 46, {hex(0xFF5C9E), hex(0x9B5DE5), hex(0x2F8FEF), hex(0xFF9F1C)}, 9);

    // A border of flowers along the bottom.
    const struct {
        double x, y, r;
        uint32_t petal, centre;
        int petals;
        bool tulip;
    } flowers[] = {
        {22, 176, 13, 0xFF5C9E, 0xFFD21F, 6, false}, {58, 190, 10, 0xFF9F1C, 0x8A4B12, 0, true},
        {92, 182, 11, 0xFFFFFF, 0xFFC21F, 12, false}, {128, 196, 9, 0x9B5DE5, 0xFFE14D, 5, false},
        {206, 196, 9, 0xFF4B3E, 0xFFD21F, 0, true}, {240, 184, 12, 0x2F8FEF, 0xFFF04D, 6, false},
        {276, 194, 10, 0xFFD21F, 0xE26A00, 9, false}, {310, 178, 13, 0xFF4B3E, 0xFFD21F, 0, true},
    };
    for (auto& f : flowers) {
        drawStem(cr, f.x, 214, f.x, f.y, 2.2, int(f.x) % 2 == 0);
        if (f.tulip)
            drawTulip(cr, f.x, f.y + f.r * 0.6, f.r * 1.7, hex(f.petal));
        else
            drawBloom(cr, f.x, f.y, f.r, Bloom{hex(f.petal), hex(f.centre), f.petals, 1.0, f.x * 0.05});
    }
    drawButterfly(cr, 168, 178, 20, hex(0xFF9F1C), 0.2);
    cairo_restore(cr);
    // A thin cream mat and a dark edge, like a framed picture.
    setSource(cr, hex(0xFFF3D6));
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    setSource(cr, hex(0x5C3A18));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    return pic;
}

Canvas smallPrint(const Canvas& panel) {
    const int w = 320, h = 55;
    Canvas pic = panel.crop(19, 234, w, h);
    cairo_t* cr = pic.cr();
    cairo_new_path(cr);
    roundedRect(cr, 2.5, 3.5, w - 6, h - 8, 9);
    softShadow(cr, 1, 1.5, 1.5, 0.45);
    setSource(cr, hex(0xF9EDCD));
    cairo_fill_preserve(cr);
    setSource(cr, hex(0x7A5226));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // Each line shrinks until it fits inside the rounded box; below 9 pixels it is unreadable.
    auto line = [&](const std::string& text, Font font, double cy) {
        for (;;) {
            selectFont(cr, font);
            if (inkExtents(cr, text).width <= w - 20 || font.size <= 9) break;
            font.size -= 0.5;
        }
        if (inkExtents(cr, text).width > w - 20) unfit("CopyRight", text);
        letter(cr, text, w / 2.0, cy, hex(0x4A2A10), hex(0x4A2A10), 0);
    };
    line(say("intro small print", "Colouring for young children"), Font{"DejaVu Sans", true, 12.5, true}, 19.5);
    line(say("intro small print", "\u00A9 2026 The Tintwell team"), Font{"DejaVu Sans", false, 11, true}, 36.5);
    return pic;
}

}  // namespace

Canvas drawIntro(const Output& out) {
    saveBitmap24(out, "DotPattern", "DotPattern", dotTile(1.0));
    saveBitmap24(out, "DotPatternShadow", "DotPatternShadow", dotTile(0.55));

    Canvas panel = drawPanel();
    // The panel and its colours are the English set's in every language (the dialogs' buttons
    // stand on it); a translated small print takes the same colours.
    Canvas print = smallPrint(panel);
    Palette palette;
    if (out.language.empty()) {
        palette = medianCut({&panel, &print}, 256);
    } else {
        EnglishOnly english;
        Canvas englishPrint = smallPrint(panel);
        palette = medianCut({&panel, &englishPrint}, 256);
    }
    applyPalette(panel, palette);
    applyPalette(print, palette);
    saveBitmap8(out, "IntroBackGrd", "IntroBackGrd", panel, palette);
    saveBitmap8(out, "CopyRight", "CopyRight", print, palette);
    saveBitmap24(out, "IntroScr", "IntroScr", titlePicture(panel));
    return panel;
}

}  // namespace artwork
