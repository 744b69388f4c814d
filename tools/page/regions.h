// A picture split into regions (each pixel a region number, or kLine where the artist's own line
// is): regions from classes of colour, tiny regions joined to their most alike neighbour, ragged
// boundaries smoothed, and the boundaries drawn as the page's lines.
#pragma once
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
void mergeSmallRegions(RegionMap& map, const LabImage& lab, int minArea);

// Joins neighbouring regions whose shared boundary is soft: where the colour three pixels
// across it changes by less than 'contrast' on average (CIELAB distance), the boundary is a
// step cut into a gradient (a balloon's shine, the shading of a ball), not an edge the artist
// drew.
void mergeSoftBoundaries(RegionMap& map, const LabImage& lab, float contrast);

// Each pixel takes the region most of the (2r+1) square around it belongs to, 'passes' times:
// boundaries lose their steps and wiggles.
void smoothBoundaries(RegionMap& map, int radius, int passes);

// A line two pixels wide wherever two regions meet, and wherever the map says line.
LineMask boundaryLines(const RegionMap& map);

}  // namespace tintwellpage
