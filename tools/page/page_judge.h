// The verdict on a page as the child would meet it: refused (one area, a leak, too dark, specks,
// a maze), or good with warnings where it could be better.
#pragma once
#include "converter.h"

namespace tintwellpage {

// 'minArea' is the child's fingertip in pixels; fills v.areas, v.linePercent, v.good, v.reason
// and v.warnings.
void judge(const LineMask& mask, const Picture& picture, int pageW, int pageH, int minArea, Verdict& v);

}  // namespace tintwellpage
