#include "converter.h"

#include <algorithm>
#include <cstddef>

namespace tintwellpage {
namespace {

// The box's mask laid on white paper at its place on the page.
LineMask placeOnPage(const LineMask& box, const Picture& picture, int pageW, int pageH) {
    LineMask page(size_t(pageW) * pageH, 0);
    const int w = picture.ink.width, h = picture.ink.height;
    for (int y = 0; y < h; ++y)
        std::copy(box.begin() + std::ptrdiff_t(y) * w, box.begin() + std::ptrdiff_t(y + 1) * w,
                  page.begin() + std::ptrdiff_t(y + picture.boxY) * pageW + picture.boxX);
    return page;
}

void judge(const LineMask& mask, int pageW, int pageH, Verdict& v) {
    const int page = pageW * pageH;
    v.areas = countAreas(mask, pageW, pageH);
    v.linePercent = (page - v.areas.paper) * 100 / page;
    if (v.areas.count == 0 || v.areas.count == 1) {
        v.good = false;
        v.reason = v.areas.count == 0 ? "it gives no area to colour"
                                      : "it gives one area only: its lines do not close any shape";
        return;
    }
    if (v.areas.largest * 100 > page * 92) {
        v.good = false;
        v.reason = "one area would cover " + std::to_string(v.areas.largest * 100 / page) +
                   "% of the page: its lines have gaps or the drawing is very small";
        return;
    }
    if (v.areas.largest * 100 > page * 70)
        v.warnings.push_back("one area covers " + std::to_string(v.areas.largest * 100 / page) +
                             "% of the page; a line may have a gap, and one fill would colour nearly everything");
}

}  // namespace

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Colour: return "colour art";
        case Kind::Photo: return "photograph";
        default: return "line art";
    }
}

LineMask convertPicture(const Picture& picture, int pageW, int pageH, const ConvertSettings& settings, Verdict& v) {
    v = Verdict{};
    v.kind = Kind::Line;
    (void)settings;
    LineMask mask = placeOnPage(makeLineArt(picture.ink, CleanUp{}), picture, pageW, pageH);
    judge(mask, pageW, pageH, v);
    return mask;
}

}  // namespace tintwellpage
