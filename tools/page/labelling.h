// The one labelling of connected pixels every stage uses: the paper's areas as the program
// fills them (4-connected), the pieces of line (8-connected, as the eye sees a stroke), the
// regions of a picture's colours; and the areas too small to click, made line.
#pragma once
#include <vector>

#include "line_mask.h"

namespace tintwellpage {

enum class Connect { Four, Eight };

// No class: a pixel that belongs to no group.
constexpr int kNoClass = -1;

struct Labels {
    int width = 0;
    int height = 0;
    std::vector<int> of;    // each pixel's group, 0..count-1 in order of its first pixel; -1 none
    std::vector<int> size;  // the pixels of each group
    int count() const { return int(size.size()); }
};

// Each connected group of pixels of one class (classes[i] >= 0), numbered from 0 in the order
// of its first pixel, top row first; pixels of kNoClass are -1.
Labels labelClasses(const std::vector<int>& classes, int width, int height, Connect connect);

// The paper's areas (4-connected: a fill goes up, down, left and right only).
Labels labelPaper(const LineMask& mask);
// The pieces of line (8-connected).
Labels labelLine(const LineMask& mask);

// Every paper area a child could not click made line: areas under minArea pixels and areas
// with no minSquare x minSquare block of paper (slivers between two outlines). Returns how many
// areas were filled.
int fillSpecks(LineMask& mask, int minArea, int minSquare);

}  // namespace tintwellpage
