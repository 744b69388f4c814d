// Gaps in line art closed as a painter's "close gap" fill closes them: a line that stops short
// of another, or two lines whose ends face each other across a little paper, are joined, so
// that a sketch whose strokes do not quite meet still gives closed areas.
#pragma once
#include <cstddef>
#include <vector>

#include "line_mask.h"

namespace tintwellpage {

// The line thinned to a pixel wide where 'pixels' are (two sub-steps a round, peeling opposite
// sides in turn), each taken off only where that parts no line and joins no paper near it.
void thinWithin(LineMask& mask, std::vector<size_t> pixels);
// The mask's lines thinned to a pixel wide everywhere, keeping how they connect.
LineMask skeleton(const LineMask& mask);

// Whiskers gone: each branch of line up to 'longest' pixels long from a free end to where it
// meets the rest of the line (a hair off a fine stroke, the fork a thinned stroke's round end
// leaves); with 'within', only branches that lie mostly where it is set. Returns how many went.
int pruneWhiskers(LineMask& mask, int longest, const LineMask* within = nullptr);

// Stubs gone from a line a pixel wide: each branch up to 'longest' pixels from a free end to
// where it meets the rest (the crumbs of a picture's edge a thinned line keeps). Corners where
// a thinned line steps both across and diagonally count as no fork. Returns how many went.
int pruneStubs(LineMask& skel, int longest);

// Hairs off fine strokes up to 'longest' pixels: a branch pruned only where it ends free, is
// short beside the stroke it hangs from (which runs on for four times its length) and points
// at no line, nor at the mask's edge, within 'reach' pixels (a line that stops short, a
// horizon, stays). Returns how many went.
int pruneSpurs(LineMask& mask, int longest, int reach);

// Joins, with a line two pixels wide, each line end to the facing end of another line (the
// nearest first) or to the line or the mask's edge it points at, up to 'reach' pixels away.
// Returns how many gaps were closed. With 'longLines' (a sparse drawing's open corners, wider
// than a sketch's gaps), only ends of lines at least 'longLines' times as many pixels as the
// joint is long are joined, and nothing in a drawing of more than 'mostEnds' ends: stipple and
// hatching stay as they are.
int joinLineEnds(LineMask& mask, int reach, int longLines = 0, size_t mostEnds = 4000);

}  // namespace tintwellpage
