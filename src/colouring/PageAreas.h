// The page's areas as a click would fill them: the places of paper or colour that lines close
// off (4-connected, as the fill spreads), in reading order, found by one labelling pass.
#pragma once
#include "platform/win32.h"

// An area with fewer pixels than this cannot be aimed at with a click, and is passed over.
#define MIN_AREA_PIXELS 9

typedef struct tagPAGE_AREA {
    int x, y;                      // its first pixel in reading order: where a fill starts
    int left, top, right, bottom;  // the rectangle it lies in, right and bottom exclusive
    int nPixels;
} PAGE_AREA;

// The areas in reading order (by first pixel: top to bottom, then left to right).
extern PAGE_AREA* lpPageAreas;
extern int nPageAreas;

// Counts the labellings: numbers of areas taken under one count mean nothing under another.
extern int nPageLabellings;

// Labels the page again when its lines differ from the ones last labelled (another page, a
// new picture); 1 when it did, 0 when the areas are still the ones found before.
int EnsurePageAreas(void);
// The number + 1 of the area that page point (x, y) belongs to, 0 on a line or a skipped area.
int PageAreaAt(int x, int y);
