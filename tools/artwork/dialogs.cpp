// The dialogs' backgrounds and buttons: the light rounded frame the About and Printing
// Options texts stand on, the Printing Options group with its three labels, the farewell
// picture, and the orange buttons with yellow lettering (the farewell's Quit is red). Every
// button is drawn on a copy of what lies behind it where the dialog shows it.
#include <cmath>

#include "flowers.h"
#include "furniture.h"
#include "landscape.h"
#include "words.h"

namespace artwork {
namespace {

struct ButtonLook {
    Rgb top, bottom, rim, ink, inkOutline;
};

ButtonLook orange() { return {hex(0xFFB84A), hex(0xF07000), hex(0x9A4200), hex(0xFFEE4A), hex(0x8A3600)}; }
ButtonLook red() { return {hex(0xFF7A66), hex(0xD42A1C), hex(0x7A120A), hex(0xFFEE4A), hex(0x6E0E06)}; }

Canvas pillButton(const Canvas& backdrop, int x, int y, int w, int h, const std::string& caption,
                  const ButtonLook& look, bool pressed) {
    Canvas face = backdrop.crop(x, y, w, h);
    cairo_t* cr = face.cr();
    double off = pressed ? 2 : 0;
    double bx = 1.5 + off, by = 1.5 + off, bw = w - 5, bh = h - 5;
    cairo_new_path(cr);
    roundedRect(cr, bx, by, bw, bh, bh / 2);
    if (!pressed) softShadow(cr, 1.5, 2, 2, 0.55);
    double k = pressed ? 0.85 : 1.0;
    cairo_pattern_t* g = cairo_pattern_create_linear(0, by, 0, by + bh);
    Rgb t = scale(look.top, k), b = scale(look.bottom, k);
    cairo_pattern_add_color_stop_rgb(g, 0, t.r, t.g, t.b);
    cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setSource(cr, look.rim);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    // Gloss over the upper half; on a pressed button a shadow along the top instead.
    cairo_new_path(cr);
    roundedRect(cr, bx + 4, by + 2.5, bw - 8, bh * 0.42, bh * 0.21);
    cairo_pattern_t* gloss = cairo_pattern_create_linear(0, by + 2, 0, by + 2 + bh * 0.42);
    if (pressed) {
        cairo_pattern_add_color_stop_rgba(gloss, 0, 0.3, 0.1, 0, 0.35);
        cairo_pattern_add_color_stop_rgba(gloss, 1, 0.3, 0.1, 0, 0.0);
    } else {
        cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, 0.6);
        cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0.08);
    }
    cairo_set_source(cr, gloss);
    cairo_fill(cr);
    cairo_pattern_destroy(gloss);

    Font font{"DejaVu Sans", true, 21, false};
    for (;;) {
        selectFont(cr, font);
        if (inkExtents(cr, caption).width <= bw - 26 || font.size <= 9) break;
        font.size -= 0.5;
    }
    if (inkExtents(cr, caption).width > bw - 26) unfit("dialog button", caption);
    Rgb ink = pressed ? scale(look.ink, 0.92) : look.ink;
    letter(cr, caption, bx + bw / 2, by + bh / 2 + 0.5, ink, look.inkOutline, 3.2);
    return face;
}

void saveButtonPair(const Output& out, const Canvas& backdrop, int x, int y, int w, int h, const char* up,
                    const char* down, const std::string& caption, const ButtonLook& look) {
    const std::string word = say("dialog button", caption);
    saveBitmap24(out, up, up, pillButton(backdrop, x, y, w, h, word, look, false));
    saveBitmap24(out, down, down, pillButton(backdrop, x, y, w, h, word, look, true));
}

// A sprig of small flowers for the corners of the text frame.
void sprig(cairo_t* cr, double x, double y, double turn, uint32_t color) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, turn);
    drawLeaf(cr, 0, 0, 16, -0.3);
    drawLeaf(cr, 0, 0, 14, 1.1);
    drawBloom(cr, 13, 9, 6, Bloom{hex(color), hex(0xFFD21F), 5, 1.0, 0.3});
    drawBloom(cr, 4, 15, 4.5, Bloom{hex(0xFFFFFF), hex(0xFFC21F), 5, 1.0, 0.9});
    cairo_restore(cr);
}

Canvas aboutFrame(const Canvas& panel) {
    const int w = 324, h = 265;
    Canvas pic = panel.crop(18, 20, w, h);
    cairo_t* cr = pic.cr();
    cairo_new_path(cr);
    roundedRect(cr, 2.5, 2.5, w - 6, h - 6, 18);
    softShadow(cr, 1.5, 2, 3, 0.5);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.98, 0.91);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.98, 0.93, 0.80);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setSource(cr, hex(0x8A5A2A));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_new_path(cr);
    roundedRect(cr, 7.5, 7.5, w - 16, h - 16, 13);
    setSource(cr, hex(0xE2C48E));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    sprig(cr, 14, 14, 0, 0xFF5C9E);
    sprig(cr, w - 14, 14, M_PI / 2, 0x9B5DE5);
    sprig(cr, w - 14, h - 14, M_PI, 0xFF9F1C);
    sprig(cr, 14, h - 14, -M_PI / 2, 0x2F8FEF);
    return pic;
}

// The group of print modes. The radio buttons stand at dialog (78, 106), (78, 140) and
// (78, 174), 210x24 each, over this bitmap drawn at (54, 82): their marks take the left of
// each row, so the labels start just right of them, centred on the row.
Canvas printOptions(const Canvas& frame) {
    const int w = 248, h = 133;
    Canvas pic = frame.crop(54 - 18, 82 - 20, w, h);
    cairo_t* cr = pic.cr();
    const Rgb ink = hex(0x3A2208);
    // The title and the labels shrink to fit the frame; below 9 pixels they are unreadable.
    auto fit = [&](Font font, const std::string& text, double room) {
        for (;;) {
            selectFont(cr, font);
            if (inkExtents(cr, text).x_advance <= room || font.size <= 9) break;
            font.size -= 0.5;
        }
        if (inkExtents(cr, text).x_advance > room) unfit("PrintOptions", text);
        return font;
    };
    const std::string heading = say("printing options", "Printing Options");
    fit(Font{"Liberation Sans", true, 14, true}, heading, w - 60);
    cairo_text_extents_t te = inkExtents(cr, heading);
    // The group's frame, broken at the top for its title.
    const double fx = 4.5, fy = 10.5, fw = w - 9, fh = h - 15, r = 8;
    const double gapL = 16, gapR = 16 + te.x_advance + 8;
    cairo_new_path(cr);
    cairo_move_to(cr, fx + gapR, fy);
    cairo_line_to(cr, fx + fw - r, fy);
    cairo_arc(cr, fx + fw - r, fy + r, r, -M_PI / 2, 0);
    cairo_arc(cr, fx + fw - r, fy + fh - r, r, 0, M_PI / 2);
    cairo_arc(cr, fx + r, fy + fh - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, fx + r, fy + r, r, M_PI, 3 * M_PI / 2);
    cairo_line_to(cr, fx + gapL, fy);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_save(cr);
    cairo_translate(cr, 1, 1);
    setSource(cr, Rgb{1, 1, 1}, 0.9);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke_preserve(cr);
    cairo_restore(cr);
    setSource(cr, hex(0x9A6A34));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    cairo_move_to(cr, std::round(fx + gapL + 4), std::round(fy - te.y_bearing - te.height / 2));
    setSource(cr, ink);
    cairo_show_text(cr, heading.c_str());

    const char* labels[3] = {W_("printing options", "Default"),
                             W_("printing options", "Alternate 1 (if Default fails)"),
                             W_("printing options", "Alternate 2 (if all else fails)")};
    // From the label's start to the frame's right edge, a little air kept; the three lines in
    // one size, that of the longest, so that no line looks unlike the others.
    Font labelFont{"Liberation Sans", true, 13, true};
    for (const char* label : labels) {
        const Font fitted = fit(labelFont, say("printing options", label), w - 5 - (78 - 54 + 21) - 6);
        if (fitted.size < labelFont.size) labelFont = fitted;
    }
    for (int i = 0; i < 3; ++i) {
        const std::string text = say("printing options", labels[i]);
        selectFont(cr, labelFont);
        cairo_text_extents_t cap = inkExtents(cr, "D");
        double rowTop = 106 - 82 + 34 * i;  // 24, 58, 92
        double baseline = std::round(rowTop + 12 + cap.height / 2);
        cairo_move_to(cr, 78 - 54 + 21, baseline);
        cairo_show_text(cr, text.c_str());
    }
    return pic;
}

// The farewell: a sunny meadow under a rainbow, waving goodbye. The Quit button stands at
// (354, 544), so the grass there is left clear.
Canvas endingPicture() {
    const int w = 800, h = 600;
    Canvas pic(w, h);
    cairo_t* cr = pic.cr();
    Landscape land;
    land.skyTop = Rgb{0.33, 0.64, 0.97};
    land.skyHorizon = Rgb{0.80, 0.93, 1.0};
    land.rainbowX = 400;
    land.rainbowY = 470;
    land.rainbowRadius = 360;
    land.sunX = 96;
    land.sunY = 92;
    land.sunRadius = 48;
    land.clouds = {{560, 80, 150}, {300, 60, 100}, {640, 200, 90}};
    land.hills = {{450, 200, 390, 420, 440, 400, hex(0x8FD165), {}},
                  {500, 260, 460, 540, 520, 470, Rgb{0.40, 0.75, 0.29}, Rgb{0.28, 0.62, 0.22}, true, 470}};
    drawLandscape(cr, Box{0, 0, w, h}, land);

    const std::vector<Rgb> bright = {hex(0xFF4B3E), hex(0xFF9F1C), hex(0xFFD21F), hex(0x4CC24A),
                                     hex(0x2F8FEF), hex(0x9B5DE5), hex(0xFF5C9E)};
    // Lettering in the same playful hand as the title.
    // Both lines shrink to fit across the picture (with its margins); below half their size
    // they would no longer be the greeting a child sees from afar.
    auto fitAcross = [&](Font font, const std::string& text) {
        const double full = font.size;
        for (;;) {
            selectFont(cr, font);
            if (inkExtents(cr, text).x_advance <= w - 80 || font.size <= full / 2) break;
            font.size -= 2;
        }
        if (inkExtents(cr, text).x_advance > w - 80) unfit("EndingScrn", text);
    };
    {
        const std::string text = say("farewell", "Goodbye!");
        fitAcross(Font{"URW Gothic", true, 112, false}, text);
        const std::vector<std::string> chars = characters(text);
        double total = inkExtents(cr, text).x_advance, x = 400 - total / 2;
        for (size_t i = 0; i < chars.size(); ++i) {
            const std::string& ch = chars[i];
            cairo_text_extents_t e = inkExtents(cr, ch);
            double bob = std::sin(double(i) * 1.3) * 8;
            cairo_save(cr);
            cairo_translate(cr, x + e.x_advance / 2, 262 + bob);
            cairo_rotate(cr, std::sin(double(i) * 2.1) * 0.09);
            cairo_new_path(cr);
            cairo_move_to(cr, -e.x_advance / 2, 0);
            cairo_text_path(cr, ch.c_str());
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            softShadow(cr, 4, 5, 3, 0.35);
            setSource(cr, hex(0x3A1E08));
            cairo_set_line_width(cr, 14);
            cairo_stroke_preserve(cr);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_set_line_width(cr, 6);
            cairo_stroke_preserve(cr);
            Rgb c = bright[i % bright.size()];
            cairo_pattern_t* g = cairo_pattern_create_linear(0, -85, 0, 0);
            Rgb top = lighten(c, 0.35);
            cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
            cairo_pattern_add_color_stop_rgb(g, 1, c.r, c.g, c.b);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
            cairo_restore(cr);
            x += e.x_advance;
        }
    }
    const std::string soon = say("farewell", "See you soon!");
    fitAcross(Font{"URW Gothic", true, 50, false}, soon);
    cairo_new_path(cr);
    centredTextPath(cr, soon, 400, 352);
    softShadow(cr, 2, 3, 2, 0.3);
    setSource(cr, hex(0x3A1E08));
    cairo_set_line_width(cr, 8);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);

    // Flowers along the front, thinning out around the Quit button.
    for (int i = 0; i < 22; ++i) {
        double x = 18 + i * 36.5 + (noise2(i * 1.7, 0.3, 77) - 0.5) * 14;
        if (x > 320 && x < 484) continue;
        double top = 470 + noise2(i * 1.3, 2.1, 78) * 70;
        double r = 15 + noise2(i * 0.7, 5.3, 79) * 9;
        const uint32_t petals[6] = {0xFF5C9E, 0xFFFFFF, 0xFF9F1C, 0x9B5DE5, 0xFFD21F, 0x2F8FEF};
        drawStem(cr, x, 604, x, top, 3.2, i % 2 == 0);
        if (i % 3 == 1)
            drawTulip(cr, x, top + r * 0.6, r * 1.7, hex(i % 2 ? 0xFF4B3E : 0xFFD21F));
        else
            drawBloom(cr, x, top, r, Bloom{hex(petals[i % 6]), hex(i % 6 == 4 ? 0xE26A00 : 0xFFD21F),
                                           i % 4 == 0 ? 12 : 6, 1.0, i * 0.4});
    }
    drawButterfly(cr, 180, 400, 40, hex(0xFF9F1C), -0.25);
    drawButterfly(cr, 650, 330, 34, hex(0x9B5DE5), 0.3);
    drawButterfly(cr, 560, 450, 26, hex(0x2F8FEF), 0.1);
    return pic;
}

}  // namespace

void drawDialogs(const Output& out, const Canvas& panel) {
    // The intro's OK and the About and Printing Options OK share the panel's place (128, 300).
    saveButtonPair(out, panel, 128, 300, 96, 46, "OKButtonUp", "OKButtonDown", W_("dialog button", "OK"), orange());
    saveButtonPair(out, panel, 78, 70, 208, 46, "AboutUp", "AboutDown", W_("dialog button", "ABOUT"), orange());
    saveButtonPair(out, panel, 78, 136, 208, 46, "PrintOptUp", "PrintOptDown", W_("dialog button", "PRINTING OPTIONS"), orange());
    saveButtonPair(out, panel, 78, 248, 208, 46, "DoneBtnUp", "DoneBtnDown", W_("dialog button", "DONE"), orange());

    Canvas frame = aboutFrame(panel);
    saveBitmap24(out, "AboutTextFrame", "AboutTextFrame", frame);
    saveBitmap24(out, "PrintOptions", "PrintOptions", printOptions(frame));

    Canvas ending = endingPicture();
    saveBitmap24(out, "EndingScrn", "EndingScrn", ending);
    saveButtonPair(out, ending, 354, 544, 96, 46, "QuitBtnUpEnd", "QuitBtnDnEnd", W_("dialog button", "QUIT"), red());
}

}  // namespace artwork
