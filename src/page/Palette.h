// The colour the next fill paints with: a family tab and a swatch within it.
#pragma once
#include "platform/win32.h"

#define FAMILY_COUNT 8
#define SWATCH_COUNT 28

// iColor is always 28 * iFamily + iSwatch + 1, the palette index of the chosen swatch.
extern int iFamily;
extern int iSwatch;
extern int iColor;
