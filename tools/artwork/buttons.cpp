// The six tool buttons on the frame: a cream plate with a picture a child knows (a door out,
// a printer, an eraser, an "i", arrows) and the word beside it for the grown-ups. The pressed
// face is the same plate pushed into the board: moved down and right, darker, its shadow gone.
#include <algorithm>
#include <cmath>

#include "furniture.h"
#include "words.h"

namespace artwork {
namespace {

const Rgb kInk = hex(0x5A2E0E);      // lettering
const Rgb kOutline = hex(0x3B2410);  // outlines of the pictures

void plate(cairo_t* cr, double w, double h, bool pressed) {
    double off = pressed ? 2 : 0;
    double x = 1.5 + off, y = 1.5 + off, pw = w - 5, ph = h - 5;
    cairo_new_path(cr);
    roundedRect(cr, x, y, pw, ph, 10);
    if (!pressed) softShadow(cr, 1.5, 2, 2, 0.5);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + ph);
    double k = pressed ? 0.86 : 1.0;
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0 * k, 0.99 * k, 0.93 * k);
    cairo_pattern_add_color_stop_rgb(g, 0.5, 0.98 * k, 0.93 * k, 0.80 * k);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.90 * k, 0.79 * k, 0.58 * k);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setSource(cr, hex(0x5C3A18));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // Bevel: light on the top left of a raised plate, shadow there on a pressed one.
    cairo_new_path(cr);
    roundedRect(cr, x + 1.5, y + 1.5, pw - 3, ph - 3, 8.5);
    cairo_pattern_t* e = cairo_pattern_create_linear(x, y, x + pw * 0.3, y + ph);
    if (pressed) {
        cairo_pattern_add_color_stop_rgba(e, 0, 0.25, 0.15, 0.05, 0.7);
        cairo_pattern_add_color_stop_rgba(e, 1, 1, 1, 1, 0.15);
    } else {
        cairo_pattern_add_color_stop_rgba(e, 0, 1, 1, 1, 0.95);
        cairo_pattern_add_color_stop_rgba(e, 1, 0.45, 0.30, 0.1, 0.45);
    }
    cairo_set_source(cr, e);
    cairo_set_line_width(cr, pressed ? 2.0 : 1.4);
    cairo_stroke(cr);
    cairo_pattern_destroy(e);
}

void outlineFill(cairo_t* cr, Rgb fill, double width = 1.2) {
    setSource(cr, fill);
    cairo_fill_preserve(cr);
    setSource(cr, kOutline);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Pictures are drawn around (0, 0) in a box of about 30x30.
void doorPicture(cairo_t* cr) {
    // The doorway shows the outside: sky and grass.
    cairo_rectangle(cr, -8, -13, 16, 26);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, -13, 0, 13);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.55, 0.80, 1.0);
    cairo_pattern_add_color_stop_rgb(sky, 0.62, 0.85, 0.95, 1.0);
    cairo_pattern_add_color_stop_rgb(sky, 0.63, 0.42, 0.75, 0.29);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.42, 0.75, 0.29);
    cairo_set_source(cr, sky);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(sky);
    setSource(cr, kOutline);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    // The door swings open towards us on its left hinge.
    cairo_move_to(cr, -8, -13);
    cairo_line_to(cr, -15, -15);
    cairo_line_to(cr, -15, 15);
    cairo_line_to(cr, -8, 13);
    cairo_close_path(cr);
    outlineFill(cr, hex(0xE0492C));
    cairo_rectangle(cr, -13.5, -11, 3.5, 8);
    cairo_rectangle(cr, -13.5, 1, 3.5, 9);
    setSource(cr, hex(0xB8351C));
    cairo_fill(cr);
    cairo_arc(cr, -10, 0.5, 1.3, 0, 2 * M_PI);
    setSource(cr, hex(0xFFD23A));
    cairo_fill(cr);
    // Someone's steps leading out.
    cairo_new_path(cr);
    cairo_move_to(cr, 1, 3);
    cairo_line_to(cr, 9, 3);
    cairo_line_to(cr, 9, -1);
    cairo_line_to(cr, 15, 5);
    cairo_line_to(cr, 9, 11);
    cairo_line_to(cr, 9, 7);
    cairo_line_to(cr, 1, 7);
    cairo_close_path(cr);
    outlineFill(cr, hex(0x3CB043), 1.1);
}

void printerPicture(cairo_t* cr) {
    // Paper waiting at the back.
    cairo_rectangle(cr, -8, -15, 16, 10);
    outlineFill(cr, Rgb{1, 1, 1});
    // The body.
    cairo_new_path(cr);
    roundedRect(cr, -14, -7, 28, 13, 3);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, -7, 0, 6);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.62, 0.76, 0.92);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.30, 0.46, 0.70);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setSource(cr, kOutline);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_arc(cr, 10, -3, 1.4, 0, 2 * M_PI);
    setSource(cr, hex(0x4CE04C));
    cairo_fill(cr);
    // A coloured-in page coming out at the front.
    cairo_new_path(cr);
    cairo_move_to(cr, -9, 1);
    cairo_line_to(cr, 9, 1);
    cairo_line_to(cr, 10, 15);
    cairo_line_to(cr, -10, 15);
    cairo_close_path(cr);
    outlineFill(cr, Rgb{1, 1, 1});
    const uint32_t stripes[3] = {0xF04040, 0xFFC020, 0x3090F0};
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, -4.5 + 4.5 * i, 9, 2.2, 0, 2 * M_PI);
        setSource(cr, hex(stripes[i]));
        cairo_fill(cr);
    }
}

void eraserPicture(cairo_t* cr) {
    cairo_save(cr);
    cairo_rotate(cr, -0.5);
    // The rubber: a block seen a little from above.
    cairo_new_path(cr);
    cairo_move_to(cr, -13, -3);
    cairo_line_to(cr, 11, -3);
    cairo_line_to(cr, 14, -7);
    cairo_line_to(cr, -10, -7);
    cairo_close_path(cr);
    outlineFill(cr, hex(0xFFC2D2));
    cairo_new_path(cr);
    roundedRect(cr, -13, -3, 24, 10, 1.5);
    outlineFill(cr, hex(0xF58BA8));
    cairo_new_path(cr);
    cairo_move_to(cr, 11, -3);
    cairo_line_to(cr, 14, -7);
    cairo_line_to(cr, 14, 3);
    cairo_line_to(cr, 11, 7);
    cairo_close_path(cr);
    outlineFill(cr, hex(0xD96A8A));
    // Its paper sleeve.
    cairo_new_path(cr);
    cairo_rectangle(cr, -1, -3, 9, 10);
    outlineFill(cr, hex(0x3A7FD8));
    cairo_new_path(cr);
    cairo_move_to(cr, -1, -3);
    cairo_line_to(cr, 2, -7);
    cairo_line_to(cr, 11, -7);
    cairo_line_to(cr, 8, -3);
    cairo_close_path(cr);
    outlineFill(cr, hex(0x6AA6F0));
    cairo_restore(cr);
    // Clean sparkles where it has rubbed.
    setSource(cr, hex(0xFFB000));
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double sx[2] = {-11, -4}, sy[2] = {11, 14}, sr[2] = {3.2, 2.2};
    for (int i = 0; i < 2; ++i) {
        cairo_move_to(cr, sx[i] - sr[i], sy[i]);
        cairo_line_to(cr, sx[i] + sr[i], sy[i]);
        cairo_move_to(cr, sx[i], sy[i] - sr[i]);
        cairo_line_to(cr, sx[i], sy[i] + sr[i]);
    }
    cairo_stroke(cr);
}

void infoPicture(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 13, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_radial(-4, -5, 1, 0, 0, 13);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.55, 0.75, 1.0);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.10, 0.36, 0.80);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setSource(cr, kOutline);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_arc(cr, 0, -6.5, 2.4, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_new_path(cr);
    roundedRect(cr, -2.4, -2.5, 4.8, 11.5, 1.2);
    cairo_fill(cr);
    cairo_rectangle(cr, -4.5, -2.5, 4, 2.2);
    cairo_rectangle(cr, -4.5, 7, 9, 2);
    cairo_fill(cr);
}

void arrowPicture(cairo_t* cr, bool up) {
    cairo_save(cr);
    if (!up) cairo_scale(cr, 1, -1);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -11);
    cairo_line_to(cr, 11, 1);
    cairo_line_to(cr, 4.5, 1);
    cairo_line_to(cr, 4.5, 10);
    cairo_line_to(cr, -4.5, 10);
    cairo_line_to(cr, -4.5, 1);
    cairo_line_to(cr, -11, 1);
    cairo_close_path(cr);
    cairo_restore(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, -11, 0, 10);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.50, 0.86, 0.36);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.18, 0.60, 0.16);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setSource(cr, kOutline);
    cairo_set_line_width(cr, 1.3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// The size at which the word fits its room, shrinking from `size` by half pixels; 0 when it
// does not fit even at 7 pixels, below which it could not be read.
double fittedSize(cairo_t* cr, const std::string& text, double room, double size) {
    Font font{"DejaVu Sans Condensed", true, size, true};
    for (;;) {
        selectFont(cr, font);
        if (inkExtents(cr, text).width <= room) return font.size;
        if (font.size <= 7) return 0;
        font.size -= 0.5;
    }
}

void word(cairo_t* cr, const std::string& text, double cx, double cy, double room, double size, const char* where) {
    double fitted = fittedSize(cr, text, room, size);
    if (!fitted) unfit(where, text);
    selectFont(cr, Font{"DejaVu Sans Condensed", true, fitted ? fitted : 7, true});
    letter(cr, text, cx, cy, kInk, kInk, 0);
}

enum class Picture { Door, Printer, Eraser, Info, Up, Down };

struct Tool {
    const char* up;
    const char* down;
    ButtonRect place;
    Picture picture;
    const char* text;
};

void drawPicture(cairo_t* cr, Picture p) {
    switch (p) {
        case Picture::Door: doorPicture(cr); break;
        case Picture::Printer: printerPicture(cr); break;
        case Picture::Eraser: eraserPicture(cr); break;
        case Picture::Info: infoPicture(cr); break;
        case Picture::Up: arrowPicture(cr, true); break;
        case Picture::Down: arrowPicture(cr, false); break;
    }
}

bool isNarrow(const Tool& t) { return t.picture == Picture::Up || t.picture == Picture::Down; }

// Where the word stands beside the picture on a button of this width: from textLeft to textRight.
void besideRoom(double w, double& picX, double& textLeft, double& textRight) {
    const double inner = w - 5;  // the plate's width
    picX = inner >= 90 ? 26 : 21;
    textLeft = picX + (inner >= 90 ? 17 : 14);
    textRight = 1.5 + inner - 4;
}

// The size of a word under its picture (and the most it may be there).
constexpr double kStackedSize = 10;

// A word that would stand beside its picture smaller than the words under the pictures of the
// other buttons goes under its picture too, so that no button's word reads smaller than another's.
// The largest size the word takes beside its picture (0: it cannot stand there).
double besideSize(const Canvas& frame, const Tool& t) {
    // Measured on the frame's own context, which this only reads fonts into.
    cairo_t* cr = frame.cr();
    cairo_save(cr);
    double picX, textLeft, textRight;
    besideRoom(t.place.w, picX, textLeft, textRight);
    const double size = fittedSize(cr, say("tool button", t.text), textRight - textLeft, 14);
    cairo_restore(cr);
    return size;
}

bool wantsStacking(const Canvas& frame, const Tool& t) { return !isNarrow(t) && besideSize(frame, t) < kStackedSize; }

// Under its picture: six pixels clear of the plate's edges on either side.
double stackedRoom(const Tool& t) { return t.place.w - 5 - 12; }

double stackedSize(const Canvas& frame, const Tool& t) {
    cairo_t* cr = frame.cr();
    cairo_save(cr);
    const double size = fittedSize(cr, say("tool button", t.text), stackedRoom(t), kStackedSize);
    cairo_restore(cr);
    return size;
}

// `stacked`: the word under the picture, with the picture a little smaller; else beside it. The
// word is no larger than `size`.
Canvas toolFace(const Canvas& frame, const Tool& t, bool pressed, bool stacked, double size) {
    Canvas face = frame.crop(t.place.x, t.place.y, t.place.w, t.place.h);
    cairo_t* cr = face.cr();
    double w = t.place.w, h = t.place.h;
    plate(cr, w, h, pressed);
    double off = pressed ? 2 : 0;
    double inner = w - 5;  // the plate's width
    const std::string text = say("tool button", t.text);
    double picX, textLeft, textRight;
    besideRoom(w, picX, textLeft, textRight);
    const bool narrow = isNarrow(t);
    cairo_save(cr);
    if (narrow || stacked) {
        // Narrow buttons: the arrow above its word.
        cairo_translate(cr, 1.5 + inner / 2 + off, 16 + off);
        cairo_scale(cr, narrow ? 0.95 : 0.7, narrow ? 0.95 : 0.7);
        drawPicture(cr, t.picture);
        cairo_restore(cr);
        word(cr, text, 1.5 + inner / 2 + off, 34 + off, stackedRoom(t), size, t.up);
        return face;
    }
    cairo_translate(cr, picX + off, 21 + off);
    cairo_scale(cr, inner >= 90 ? 1.0 : 0.85, inner >= 90 ? 1.0 : 0.85);
    drawPicture(cr, t.picture);
    cairo_restore(cr);
    word(cr, text, (textLeft + textRight) / 2 + off, 21.5 + off, textRight - textLeft, size, t.up);
    return face;
}

}  // namespace

void drawToolButtons(const Output& out, const Canvas& frame) {
    const Tool tools[] = {
        {"QuitBtn", "QuitBtnDn", {12, 12, 96, 45}, Picture::Door, W_("tool button", "QUIT")},
        {"PrintBtn", "PrintBtnDn", {318, 12, 79, 45}, Picture::Printer, W_("tool button", "PRINT")},
        {"ClearBtn", "ClearBtnDn", {403, 12, 79, 45}, Picture::Eraser, W_("tool button", "CLEAR")},
        {"InfoBtn", "InfoBtnDn", {692, 12, 96, 45}, Picture::Info, W_("tool button", "INFO")},
        {"UpBtn", "UpBtnDn", {267, 543, 53, 45}, Picture::Up, W_("tool button", "UP")},
        {"DownBtn", "DownBtnDn", {480, 543, 53, 45}, Picture::Down, W_("tool button", "DOWN")},
    };
    // Buttons of one width are a pair (Print and Clear side by side, Quit and Info in the two top
    // corners): when one word must go under its picture, its partner's goes under too, and words
    // take the size of the pair's smaller one, so the pair looks alike ("QUITTER" beside the
    // door and "INFO" beside the i, "W GÓRĘ" and "W DÓŁ" under their arrows).
    for (const Tool& t : tools) {
        bool stacked = false;
        for (const Tool& other : tools)
            if (other.place.w == t.place.w && wantsStacking(frame, other)) stacked = true;
        double size = 14;
        for (const Tool& other : tools)
            if (other.place.w == t.place.w)
                size = std::min(size, stacked || isNarrow(other) ? stackedSize(frame, other) : besideSize(frame, other));
        saveBitmap24(out, t.up, t.up, toolFace(frame, t, false, stacked, size));
        saveBitmap24(out, t.down, t.down, toolFace(frame, t, true, stacked, size));
    }
}

}  // namespace artwork
