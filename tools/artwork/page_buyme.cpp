// The last page tells parents about the other Tintwell colouring books: big hollow letters
// on a ribbon, and a shelf of books, each cover with its own little picture to colour.
#include <cmath>
#include <string>
#include <vector>

#include "font_files.h"
#include "page_pictures.h"
#include "words.h"

namespace artwork::page {
namespace {

// Capitals centred on x with their baseline at y, shrunk to fit `maxWidth`: hollow ones to
// colour in, or solid ones where the strokes would be too thin to colour. Hollow letters
// smaller than half their size would leave a child too little room inside them.
void solidLetters(Canvas& c, const std::string& text, double x, double y, double size, double maxWidth) {
    cairo_t* cr = c.cr();
    cairo_set_font_size(cr, size);
    setFontFace(cr, "DejaVu Sans", true);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    if (e.x_advance > maxWidth) {
        if (size * maxWidth / e.x_advance < size / 2) unfit("buy_me4.TW4", text);
        cairo_set_font_size(cr, size * maxWidth / e.x_advance);
        cairo_text_extents(cr, text.c_str(), &e);
    }
    cairo_move_to(cr, x - e.x_advance / 2, y);
    cairo_text_path(cr, text.c_str());
    c.inkFill();
}

// Hollow letters have their line outside the glyph, so the whole of each stroke is left to
// colour even where the text must shrink; a gap of one line between letters keeps the rims of
// neighbours apart. Each letter is also marked, so that one the tidying fills is named.
void hollowLetters(Canvas& c, const std::string& text, double x, double y, double size, double maxWidth) {
    cairo_t* cr = c.cr();
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    const std::vector<std::string> chars = characters(text);
    const double gaps = kLine * double(chars.size() - 1);
    auto advances = [&] {
        double w = 0;
        for (const std::string& ch : chars) {
            cairo_text_extents_t e;
            cairo_text_extents(cr, ch.c_str(), &e);
            w += e.x_advance;
        }
        return w;
    };
    cairo_set_font_size(cr, size);
    double w = advances();
    if (w + gaps > maxWidth) {
        const double scale = (maxWidth - gaps) / w;
        if (scale < 0.5) unfit("buy_me4.TW4", text);
        cairo_set_font_size(cr, size * scale);
        w = advances();
    }
    double at = x - (w + gaps) / 2;
    for (const std::string& ch : chars) {
        cairo_new_path(cr);
        cairo_move_to(cr, at, y);
        cairo_text_path(cr, ch.c_str());
        c.keepsInside("the letter \"" + ch + "\" of \"" + text + "\"");
        c.outlineUnion();
        cairo_text_extents_t e;
        cairo_text_extents(cr, ch.c_str(), &e);
        at += e.x_advance + kLine;
    }
}

void fish(Canvas& c, double x, double y) {
    c.polygon({{x + 20, y}, {x + 46, y - 20}, {x + 40, y}, {x + 46, y + 20}});  // tail
    c.outline();
    c.polygon({{x - 8, y - 16}, {x + 4, y - 32}, {x + 18, y - 14}});  // fin
    c.outline();
    c.ellipse(x - 4, y, 32, 20);
    c.outline();
    c.dot(x - 20, y - 5, 3.5);
    cairo_t* cr = c.cr();
    cairo_move_to(cr, x - 2, y - 16);
    cairo_curve_to(cr, x + 8, y - 6, x + 8, y + 6, x - 2, y + 16);
    c.ink(2.2);
    c.ellipse(x - 30, y - 34, 8, 8);  // bubbles
    c.outline();
    c.ellipse(x - 16, y - 54, 10, 10);
    c.outline();
}

void house(Canvas& c, double x, double y) {
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, x + 12, y - 46, 12, 24);  // chimney, behind the roof
    c.outline();
    cairo_rectangle(cr, x - 30, y - 18, 60, 48);
    c.outline();
    c.polygon({{x - 40, y - 16}, {x, y - 50}, {x + 40, y - 16}});
    c.outline();
    cairo_rectangle(cr, x - 20, y - 4, 18, 18);  // window
    c.outline();
    cairo_rectangle(cr, x + 6, y + 2, 16, 28);  // door
    c.outline();
    c.dot(x + 18, y + 17, 2);
}

struct Book {
    double x, y, angle;
    const char* number;
    int picture;
};

void book(Canvas& c, const Book& b) {
    const double w = 118, h = 180;
    Local l(c, b.x, b.y, b.angle);  // origin at the foot of the spine
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 14, -h + 8, w, h - 8);  // the pages, seen past the cover
    c.outline();
    cairo_rectangle(cr, 0, -h, w, h);  // cover
    c.outline();
    cairo_rectangle(cr, 0, -h, 18, h);  // spine
    c.outline();
    cairo_rectangle(cr, 30, -h + 14, w - 42, 36);  // label
    c.outline();
    solidLetters(c, b.number, 30 + (w - 42) / 2, -h + 44, 30, 60);
    const double px = 18 + (w - 18) / 2, py = -h + 112;
    switch (b.picture) {
        case 0: daisy(c, px, py, 36, 6, 0); break;
        case 1: butterfly(c, px, py + 4, 30, 0); break;
        case 2: fish(c, px - 6, py + 8); break;
        default: house(c, px, py + 10); break;
    }
}

}  // namespace

void drawBuyMe(Canvas& c) {
    hollowLetters(c, say("advertising page", "MORE TINTWELL"), 330, 86, 72, 540);

    // The ribbon: its two folded ends, then the band with the words on it.
    c.polygon({{40, 120}, {90, 120}, {90, 172}, {40, 172}, {58, 146}});
    c.outline();
    c.polygon({{620, 120}, {570, 120}, {570, 172}, {620, 172}, {602, 146}});
    c.outline();
    c.polygon({{76, 108}, {584, 108}, {584, 162}, {76, 162}});
    c.outline();
    solidLetters(c, say("advertising page", "COLOURING BOOKS!"), 330, 152, 44, 480);

    star(c, 34, 40, 18, 0);
    star(c, 626, 40, 18, 12);
    star(c, 36, 220, 16, -10);
    star(c, 626, 218, 16, 8);

    static const Book books[] = {
        {50, 416, -3, "1", 0}, {196, 416, 2, "2", 1}, {344, 416, -2, "3", 2}, {490, 416, 3, "5", 3}};
    for (const Book& b : books) book(c, b);
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, -5, 410, 670, 24);  // the shelf they stand on
    c.outline();
}

}  // namespace artwork::page
