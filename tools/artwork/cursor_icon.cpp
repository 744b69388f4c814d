// The edit cursor, a wax crayon whose tip is the hot spot, and the program's icon, a flower
// with a crayon beside it. Both are 32x32 with alpha and an AND mask. The same icon picture,
// drawn at each size of the desktop's icon theme and as SVG, is what the menu shows.
#include <cairo-svg.h>

#include <cmath>
#include <string>

#include "flowers.h"
#include "furniture.h"

namespace artwork {
namespace {

constexpr int kHotX = 1, kHotY = 30;

// A crayon lying along +x from its tip at the origin.
void crayon(cairo_t* cr, double length, double width, Rgb wax, bool halo) {
    const double w = width / 2, tipLen = width * 0.8;
    auto body = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, tipLen, -w * 0.62);
        cairo_line_to(cr, tipLen + 2, -w);
        cairo_line_to(cr, length - 1.5, -w);
        cairo_curve_to(cr, length + 0.5, -w, length + 0.5, w, length - 1.5, w);
        cairo_line_to(cr, tipLen + 2, w);
        cairo_line_to(cr, tipLen, w * 0.62);
        cairo_close_path(cr);
    };
    if (halo) {
        body();
        cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
        cairo_set_line_width(cr, 3.2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    body();
    setSource(cr, wax);
    cairo_fill(cr);
    // The paper wrapper with its printed bands.
    cairo_rectangle(cr, tipLen + 4, -w, length - tipLen - 7, width);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, -w, 0, w);
    Rgb hi = lighten(wax, 0.45), lo = scale(wax, 0.7);
    cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(g, 0.45, wax.r, wax.g, wax.b);
    cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    setSource(cr, scale(wax, 0.45));
    cairo_set_line_width(cr, 1.1);
    for (double x : {tipLen + 6.0, length - 5.5}) {
        cairo_move_to(cr, x, -w);
        cairo_line_to(cr, x, w);
    }
    cairo_stroke(cr);
    // A shine along the wax of the tip.
    cairo_move_to(cr, 2.2, -0.9);
    cairo_line_to(cr, tipLen + 1, -w * 0.55);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    body();
    cairo_set_source_rgb(cr, 0.08, 0.04, 0.02);
    cairo_set_line_width(cr, 1.1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

Canvas cursorPicture() {
    Canvas c(32, 32);
    cairo_t* cr = c.cr();
    cairo_translate(cr, kHotX + 0.5, kHotY + 0.5);
    cairo_rotate(cr, -M_PI / 4);
    crayon(cr, 39, 9, hex(0xE53A2A), true);
    return c;
}

// The icon on a 32x32 design grid.
void drawIconPicture(cairo_t* cr) {
    drawStem(cr, 12, 31.5, 12, 20, 2.4, true);
    drawLeaf(cr, 11, 27, 9, M_PI + 0.45);
    drawBloom(cr, 12, 12, 10.5, Bloom{hex(0xFF5C9E), hex(0xFFD21F), 6, 1.0, 0.25});
    // A blue crayon colouring it in from the bottom right.
    cairo_save(cr);
    cairo_translate(cr, 16.5, 17.5);
    cairo_rotate(cr, M_PI / 4);
    crayon(cr, 18, 6.5, hex(0x2F8FEF), true);
    cairo_restore(cr);
}

Canvas iconPicture() {
    Canvas c(32, 32);
    drawIconPicture(c.cr());
    return c;
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// desktop/icons/<size>.png for the hicolor theme's sizes, and desktop/icons/scalable.svg.
void drawDesktopIcons(const Output& out) {
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        Canvas c(size, size);
        cairo_scale(c.cr(), size / 32.0, size / 32.0);
        drawIconPicture(c.cr());
        c.flush();
        std::string png;
        cairo_surface_write_to_png_stream(c.surface(), appendBytes, &png);
        writeFile(out.desktop + "/icons/" + std::to_string(size) + ".png", png.data(), png.size());
    }
    std::string svg;
    cairo_surface_t* surface = cairo_svg_surface_create_for_stream(appendBytes, &svg, 256, 256);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, 8, 8);
    drawIconPicture(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    writeFile(out.desktop + "/icons/scalable.svg", svg.data(), svg.size());
}

}  // namespace

void drawCursorAndIcon(const Output& out) {
    std::vector<uint8_t> cur = encodeCursor(cursorPicture(), kHotX, kHotY);
    if (writeFile(out.resources + "/EditCursor.cur", cur.data(), cur.size()))
        addResource("CURSOR", "EditCursor", "EditCursor.cur");
    std::vector<uint8_t> ico = encodeIcon(iconPicture());
    if (writeFile(out.resources + "/TWKIcon.ico", ico.data(), ico.size()))
        addResource("ICON", "TWKIcon", "TWKIcon.ico");
    drawDesktopIcons(out);
}

}  // namespace artwork
