// Colour art and photographs as regions. Colour art: its main colours found by k-means in
// CIELAB, each connected patch of one colour a region, and the artist's thin dark strokes kept
// as line. Photographs (photo_regions.cpp): smoothed keeping edges, cut by a graph-based
// segmentation and joined again into a child's number of large areas.
#pragma once
#include "image_ops.h"
#include "regions.h"

namespace tintwellpage {

// 'detail' 1 to 9; the regions are at least minArea pixels where they can be joined. A
// photograph's colours ('photograph') part along grain and soft gradients, raggedly: its
// boundaries are calmed further than a drawing's.
RegionMap colourRegions(const RgbImage& picture, int detail, int minArea, bool photograph = false);
RegionMap photoRegions(const RgbImage& picture, int detail, int minArea);

// The small things that stand out of a photograph at a glance (a ladybird on a stem, a kite in
// the sky), found at the picture's own scale ('sharp', lightly blurred): patches far in colour
// from their surround, crisp all along their outline, whole and solid, of 'least' to 'most'
// pixels, at most 'many' of them. Each pixel's patch, 0 up, or -1.
std::vector<int> smallStandouts(const LabImage& sharp, int least, int most, int many);

// The dark pixels that belong to strokes at most about 4 pixels wide.
LineMask thinDarkStrokes(const LabImage& lab, float darkest);

}  // namespace tintwellpage
