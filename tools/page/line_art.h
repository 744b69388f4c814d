// From a picture to line art a child can colour: the picture's grey levels split into line and
// paper at the level that separates them best (Otsu), with the lighter fringes that touch a
// line kept as line (hysteresis), thin lines made at least two pixels wide,
// small gaps in lines closed so that a fill cannot leak through them, dust removed, and paper
// areas too small to click joined to the line.
#pragma once
#include <cstdint>
#include <vector>

#include "line_mask.h"

namespace tintwellpage {

// A grey picture, one byte per pixel (0 black, 255 white), top row first.
struct GreyImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// The grey level that best separates dark from light in the picture: pixels at or below it are
// line. A picture of one level only has no line at all (the result is -1).
int otsuThreshold(const GreyImage& image);

struct CleanUp {
    int minLineWidth = 2;   // every line at least this many pixels across
    int closeGap = 2;       // gaps in a line of up to this many pixels are closed
    int minDust = 4;        // loose specks of line smaller than this many pixels are removed
    int speckSpan = 12;     // and loose specks less than this across that are not solid dots
    int minArea = 30;       // paper areas smaller than this many pixels become line
    int minSquare = 3;      // and so do areas with no square of this size to click in
    int whisker = 5;        // branches of line up to this long off a line are pruned
};

// Line groups (8-connected) under 'below' pixels become paper, and loose specks under 'span'
// pixels across that close round no paper, with the longer loose pieces among them.
void removeDust(LineMask& mask, int width, int height, int below, int span);

// Everything above, in order. Returns the mask.
LineMask makeLineArt(const GreyImage& image, const CleanUp& settings);

// The paper areas a fill sees (4-connected, as the program fills), and the size of the largest.
struct Areas {
    int count = 0;
    int largest = 0;
    int paper = 0;  // paper pixels in all
};
Areas countAreas(const LineMask& mask, int width, int height);

// The picture's ink at or below 'dark': line where it is that dark.
LineMask darkInk(const GreyImage& ink, int dark);

// The dark strokes of a drawing: ink at or below 'dark' that lies in strokes at most 'widest'
// pixels across; the broad dark shapes (a record's face, a penguin's body) are left out, to be
// outlined as shapes.
LineMask darkStrokes(const GreyImage& ink, int dark, int widest);

// The share of a drawing's dark ink (at or below 'dark') that is shape, not stroke: more than
// four pixels from the light, and no outline that darkStrokes finds (a silhouette's body and
// legs, not a pen's line however broad).
double shapeShare(const GreyImage& ink, int dark, int widest);

// Paper areas no wider anywhere than 'widest' pixels and four times as long made line: the strip between a broad
// stroke's two edges, a pale pen's thick outline, the gaps of hatching (which become one clump,
// to be outlined or thinned). Returns how many were filled. A strip of 'inked' dark ink with one
// area nearly all round it (a beetle's black leg on the paper) parts nothing: it is a shape of
// the drawing, and stays an area inside its outline.
int fillStrips(LineMask& mask, int widest, const LineMask* inked = nullptr);

// Every line at the page's one width: its centre line drawn with a 3 x 3 pen, whiskers that
// thinning leaves at a broad stroke's round end pruned. A solid dot on its own stays as it is,
// and so do the last pixels before the mask's edge, so that a line running off it still
// reaches it. A round solid part on a line (a pupil touching an eye's rim) stays too where
// 'inked' is set on most of it: the picture's own dark dot, not a clump of filled specks. With
// 'only', just the line where that is set is thinned (a few areas filled since).
void evenLines(LineMask& mask, const LineMask* inked = nullptr, const LineMask* only = nullptr);

}  // namespace tintwellpage
