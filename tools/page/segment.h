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

// The dark pixels that belong to strokes at most about 4 pixels wide.
LineMask thinDarkStrokes(const LabImage& lab, float darkest);

}  // namespace tintwellpage
