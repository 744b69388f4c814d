// The title strip under the page: 51 rows of 10 pixels, one page name each in dark capitals,
// centred on the plaque's field. Rows 0, 12, 21, 29, 34 and 49 name the six delivered pages;
// the others name pages of the wider collection, in the same alphabetical order. Only the six
// shown are translated (the others are never on screen).
#include <algorithm>
#include <cmath>

#include "furniture.h"
#include "words.h"

namespace artwork {
namespace {

const char* const kTitles[51] = {
    W_("title strip", "BUY ME"),         "CALLA LILIES",   "CAMELLIAS",    "CARNATIONS",     "CHERRY BLOSSOM",
    "CHRYSANTHEMUMS", "CLOVER",         "CORNFLOWERS",  "CROCUSES",       "DAFFODILS",
    "DAHLIAS",        "DAISIES",        W_("title strip", "DOGWOOD TREE"), "FORGET-ME-NOTS", "FOXGLOVES",
    "FUCHSIAS",       "GARDENIAS",      "GERANIUMS",    "GLADIOLI",       "HEATHER",
    "HIBISCUS",       W_("title strip", "HOLLY"),          "HONEYSUCKLE",  "HYACINTHS",      "IRISES",
    "LAVENDER",       "LILACS",         "MARIGOLDS",    "ORCHIDS",        W_("title strip", "PANSIES"),
    "PEONIES",        "PETUNIAS",       "POINSETTIAS",  "POPPIES",        W_("title strip", "PRICKLY PEAR"),
    "PRIMROSES",      "RHODODENDRONS",  "ROSES",        "SNAPDRAGONS",    "SNOWDROPS",
    "SUNFLOWERS",     "SWEET PEAS",     "THISTLES",     "TIGER LILIES",   "TULIPS",
    "VIOLETS",        "WALLFLOWERS",    "WATER LILIES", "WATTLE", W_("title strip", "WEEPING WILLOW"),
    "ZINNIAS",
};

constexpr int kRowH = 10, kWidth = 140;

}  // namespace

void drawTitles(const Output& out) {
    Canvas strip(kWidth, kRowH * 51);
    cairo_t* cr = strip.cr();
    setSource(cr, plaqueColor());
    cairo_paint(cr);
    // Small capitals stay crisp only when hinted onto whole pixels: a 7-pixel cap height on an
    // integer baseline, one pixel of air above and two below.
    Font font{"DejaVu Sans", true, 9.6, true};
    selectFont(cr, font);
    cairo_text_extents_t cap = inkExtents(cr, "H");
    double capH = std::round(cap.height);
    for (int row = 0; row < 51; ++row) {
        const std::string title = say("title strip", kTitles[row]);
        cairo_save(cr);
        cairo_rectangle(cr, 0, row * kRowH, kWidth, kRowH);
        cairo_clip(cr);
        // A longer name gets a smaller size; accents over capitals (or hooks under them) move
        // the line within its row, so that nothing is cut off.
        Font fitted = font;
        cairo_text_extents_t e;
        double size = capH, top = 0;
        for (;;) {
            selectFont(cr, fitted);
            e = inkExtents(cr, title);
            size = std::round(inkExtents(cr, "H").height);
            // Ink above the cap line and below the baseline, which the row must hold too: the
            // line keeps its place when it can, else moves as little as it must.
            const double above = std::max(0.0, std::ceil(-e.y_bearing - size - 0.25));
            const double below = std::max(0.0, std::ceil(e.height + e.y_bearing - 0.25));
            const bool fits = above + size + below <= kRowH && e.width <= kWidth - 2;
            top = fits ? std::clamp(std::round((kRowH - size) / 2), above, kRowH - size - below) : above;
            if (fits) break;
            if (fitted.size <= 7.5) {
                unfit("Titles", title);
                break;
            }
            fitted.size -= 0.2;
        }
        double x = std::round((kWidth - e.width) / 2 - e.x_bearing);
        double baseline = row * kRowH + top + size;
        cairo_move_to(cr, x, baseline);
        setSource(cr, hex(0x3A2008));
        cairo_show_text(cr, title.c_str());
        cairo_restore(cr);
        selectFont(cr, font);
    }
    saveBitmap24(out, "Titles", "Titles", strip);
}

}  // namespace artwork
