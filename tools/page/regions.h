// A picture split into regions (each pixel a region number, or kLine where the artist's own line
// is): regions from classes of colour, tiny regions joined to their most alike neighbour, ragged
// boundaries smoothed, and the boundaries drawn as the page's lines.
#pragma once
#include <cstdint>
#include <vector>

#include "image_ops.h"
#include "line_art.h"

namespace tintwellpage {

constexpr int kLine = -1;

struct RegionMap {
    int width = 0;
    int height = 0;
    std::vector<int> labels;
    int count = 0;
};

// Each 4-connected group of pixels of one class a region; kLine stays line.
RegionMap connectedRegions(const std::vector<int>& classes, int width, int height);

// Joins every region under minArea pixels, and every sliver, to the neighbour closest to it in
// colour (among those it shares much of its border with), until none is left or none can be
// joined.
// A region of at least 'standOut' pixels that differs from every neighbour by more than
// 'unlike' (CIELAB distance of the means) is kept however small: a ladybird on its leaf; so is
// every region with a pixel 'kept' (one a pixel of the map, or none).
void mergeSmallRegions(RegionMap& map, const LabImage& lab, int minArea, int standOut = 0, float unlike = 1e9f,
                       const std::vector<uint8_t>* kept = nullptr);

// Joins neighbouring regions whose shared boundary is soft: where the colour three pixels
// across it changes by less than 'contrast' on average (CIELAB distance), the boundary is a
// step cut into a gradient (a balloon's shine, the shading of a ball), not an edge the artist
// drew.
void mergeSoftBoundaries(RegionMap& map, const LabImage& lab, float contrast);

// Each pixel takes the region most of the (2r+1) square around it belongs to, 'passes' times:
// boundaries lose their steps and wiggles.
void smoothBoundaries(RegionMap& map, int radius, int passes);

// Boundary pixels (within 'radius' of another region) moved, 'passes' times, to whichever
// region near them is locally most like them in colour: each region's mean over the (2r+1)
// square around the pixel, so that a shaded surface is compared with its own shade there. A
// boundary found at a coarse scale comes to lie on the picture's edge, midway across its
// blur, instead of on the coarse grid or a rounded guess. Only where the two sides differ by
// 'edge' or more (CIELAB distance): a boundary across a gradient stays where it was.
void snapToEdges(RegionMap& map, const LabImage& lab, int radius, int passes, float edge);

// A line two pixels wide wherever two regions meet, and wherever the map says line.
LineMask boundaryLines(const RegionMap& map);

// The pieces of line that close an area of at least 'least' pixels on their own (a ring round
// a ladybird on a blurred leaf): however few their pixels, an outline, never dust.
LineMask ringsAroundShapes(const LineMask& mask, int least);

}  // namespace tintwellpage
