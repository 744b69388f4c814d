// The title strip under the page: 51 rows of 10 pixels, one page name each in dark capitals,
// centred on the plaque's field. Rows 0, 12, 21, 29, 34 and 49 name the six delivered pages;
// the others name pages of the wider collection, in the same alphabetical order.
#include <cmath>

#include "furniture.h"

namespace artwork {
namespace {

const char* const kTitles[51] = {
    "BUY ME",         "CALLA LILIES",   "CAMELLIAS",    "CARNATIONS",     "CHERRY BLOSSOM",
    "CHRYSANTHEMUMS", "CLOVER",         "CORNFLOWERS",  "CROCUSES",       "DAFFODILS",
    "DAHLIAS",        "DAISIES",        "DOGWOOD TREE", "FORGET-ME-NOTS", "FOXGLOVES",
    "FUCHSIAS",       "GARDENIAS",      "GERANIUMS",    "GLADIOLI",       "HEATHER",
    "HIBISCUS",       "HOLLY",          "HONEYSUCKLE",  "HYACINTHS",      "IRISES",
    "LAVENDER",       "LILACS",         "MARIGOLDS",    "ORCHIDS",        "PANSIES",
    "PEONIES",        "PETUNIAS",       "POINSETTIAS",  "POPPIES",        "PRICKLY PEAR",
    "PRIMROSES",      "RHODODENDRONS",  "ROSES",        "SNAPDRAGONS",    "SNOWDROPS",
    "SUNFLOWERS",     "SWEET PEAS",     "THISTLES",     "TIGER LILIES",   "TULIPS",
    "VIOLETS",        "WALLFLOWERS",    "WATER LILIES", "WATTLE", "WEEPING WILLOW",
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
        cairo_save(cr);
        cairo_rectangle(cr, 0, row * kRowH, kWidth, kRowH);
        cairo_clip(cr);
        cairo_text_extents_t e = inkExtents(cr, kTitles[row]);
        double x = std::round((kWidth - e.width) / 2 - e.x_bearing);
        double baseline = row * kRowH + std::round((kRowH - capH) / 2) + capH;
        cairo_move_to(cr, x, baseline);
        setSource(cr, hex(0x3A2008));
        cairo_show_text(cr, kTitles[row]);
        cairo_restore(cr);
    }
    saveBitmap24(out, "Titles", "Titles", strip);
}

}  // namespace artwork
