// The verdict on a page as the child would meet it: refused (one area, a leak, too dark, specks,
// a maze), or good with warnings where it could be better.
#pragma once
#include "converter.h"

namespace tintwellpage {

// 'minArea' is the child's fingertip in pixels; fills v.areas, v.linePercent, v.good, v.reason
// and v.warnings.
void judge(const LineMask& mask, const Picture& picture, int pageW, int pageH, int minArea, Verdict& v);

// How well the page's lines follow the picture's own edges (strong changes of colour): the
// share of the edges a line runs along, the share of the lines that run along an edge, and
// their harmonic mean, which rates pages of one picture made as different kinds. With
// followStrokes a line down the middle of a broad stroke counts as following the stroke's two
// edges: what a drawing's evened page keeps of it, though not what rates one kind above another
// (a silhouette's skeleton would then beat its outline).
struct EdgeAgreement {
    double found = 0;  // of the picture's edges, near a line
    double true_ = 0;  // of the page's lines, near an edge
    double score = 0;
};
EdgeAgreement edgeAgreement(const LineMask& page, const Picture& picture, int pageW, bool followStrokes = false);

// Of the page's lines, the share that is ragged (clumped, several pixels thick in every
// direction) where the picture is soft (a blurred background, a smooth gradient): grain the
// child would see as dirt on the page, where a clean photograph page has a few smooth lines.
double raggedInSoftParts(const LineMask& page, const Picture& picture, int pageW);

}  // namespace tintwellpage
