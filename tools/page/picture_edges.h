// Where a picture meets the edge of its box on the page: the areas that run to it framed, and a
// line that leaves the picture (a horizon) gone on to the page's edge, so that no area runs into
// another round the picture and no stray line crosses the margin.
#pragma once
#include <vector>

#include "line_art.h"
#include "picture_loader.h"

namespace tintwellpage {

// Each 4-connected area of paper in the mask numbered from 0 (count of them), line -1.
std::vector<int> paperLabels(const LineMask& mask, int w, int h, int& count);
// The size in pixels of each of the 'count' areas those labels number.
std::vector<int> areaSizes(const std::vector<int>& labels, int count);

// On the picture's own mask (w x h), where the page has a margin beyond the box in x or y.
void frameWhereLinesLeave(LineMask& mask, const RgbImage& colour, int w, int h, bool marginX, bool marginY);

// On the page (the box placed at boxX, boxY, w x h).
void extendLeavingLines(LineMask& page, const LineMask& box, int pageW, int pageH, int boxX, int boxY, int w, int h);

}  // namespace tintwellpage
