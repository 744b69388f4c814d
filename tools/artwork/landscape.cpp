// The shared landscape: sky, rainbow, sun, clouds and hills, painted back to front.
#include "landscape.h"

#include <cmath>

#include "flowers.h"

namespace artwork {

void drawLandscape(cairo_t* cr, const Box& box, const Landscape& land) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(box.x, box.y, box.x, box.y + box.h);
    cairo_pattern_add_color_stop_rgb(sky, 0, land.skyTop.r, land.skyTop.g, land.skyTop.b);
    // The last stop sits at 0.7 and a cairo gradient holds its end colour beyond that: in a box
    // 212 high the horizon colour is reached 148.4 down and stays flat to the bottom.
    cairo_pattern_add_color_stop_rgb(sky, 0.7, land.skyHorizon.r, land.skyHorizon.g, land.skyHorizon.b);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);

    if (land.rainbowRadius > 0) {
        const uint32_t bands[7] = {0xFF4B3E, 0xFF9F1C, 0xFFE14D, 0x5CC84A, 0x2F8FEF, 0x5B5BD6, 0x9B5DE5};
        for (int i = 0; i < 7; ++i) {
            cairo_new_path(cr);
            // y grows downwards, so the sweep from pi to 2 pi is the upper half circle. Each band
            // lies 14 further in, the seventh at rainbowRadius - 84, so a radius above 84 keeps
            // all seven as arcs.
            cairo_arc(cr, box.x + land.rainbowX, box.y + land.rainbowY, land.rainbowRadius - i * 14, M_PI, 2 * M_PI);
            setSource(cr, hex(bands[i]), 0.55);
            // Half a unit wider than the step of 14, so neighbouring bands overlap slightly and no
            // sky shows between them.
            cairo_set_line_width(cr, 14.5);
            cairo_stroke(cr);
        }
    }
    drawSmilingSun(cr, box.x + land.sunX, box.y + land.sunY, land.sunRadius);
    for (const Landscape::Cloud& c : land.clouds) drawCloud(cr, box.x + c.x, box.y + c.y, c.w);

    const double right = box.x + box.w, bottom = box.y + box.h;
    for (const Hill& hill : land.hills) {
        cairo_new_path(cr);
        cairo_move_to(cr, box.x, box.y + hill.left);
        cairo_curve_to(cr, box.x + hill.c1x, box.y + hill.c1y, box.x + hill.c2x, box.y + hill.c2y, right,
                       box.y + hill.right);
        cairo_line_to(cr, right, bottom);
        cairo_line_to(cr, box.x, bottom);
        cairo_close_path(cr);
        if (!hill.graded) {
            setSource(cr, hill.top);
            cairo_fill(cr);
            continue;
        }
        // Above gradeFrom the gradient holds 'top', so a crest higher than that is plain.
        cairo_pattern_t* g = cairo_pattern_create_linear(box.x, box.y + hill.gradeFrom, box.x, bottom);
        cairo_pattern_add_color_stop_rgb(g, 0, hill.top.r, hill.top.g, hill.top.b);
        cairo_pattern_add_color_stop_rgb(g, 1, hill.bottom.r, hill.bottom.g, hill.bottom.b);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
}

}  // namespace artwork
