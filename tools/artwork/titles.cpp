// The title strip under the page: 51 rows of 10 pixels, one page name each in dark capitals,
// centred on the plaque's field. Rows 0, 12, 21, 29, 34 and 49 name the six delivered pages;
// the others name pages of the wider collection, in the same alphabetical order. Only the six
// shown are translated (the others are never on screen).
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
        cairo_text_extents_t e = inkExtents(cr, title);
        double size = capH, lift = 0;
        for (;;) {
            selectFont(cr, fitted);
            e = inkExtents(cr, title);
            size = std::round(inkExtents(cr, "H").height);
            double top = std::round((kRowH - size) / 2);  // from the row's top to the cap line
            double above = -e.y_bearing - size, below = e.height + e.y_bearing;
            lift = 0;
            if (above > top) lift = std::ceil(above - top);  // move down
            bool fitsDown = top + lift + size + below <= kRowH;
            if ((e.width <= kWidth - 2 && fitsDown) || fitted.size <= 7.5) break;
            fitted.size -= 0.2;
        }
        if (e.width > kWidth - 2 || std::round((kRowH - size) / 2) + lift + size + e.height + e.y_bearing > kRowH + 0.01)
            unfit("Titles", title);
        double x = std::round((kWidth - e.width) / 2 - e.x_bearing);
        double baseline = row * kRowH + std::round((kRowH - size) / 2) + size + lift;
        cairo_move_to(cr, x, baseline);
        setSource(cr, hex(0x3A2008));
        cairo_show_text(cr, title.c_str());
        cairo_restore(cr);
        selectFont(cr, font);
    }
    saveBitmap24(out, "Titles", "Titles", strip);
}

}  // namespace artwork
