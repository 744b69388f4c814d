/*
 * Holds the current colour choice, starting at 28 * 1 + 0 + 1 = 29.
 */
#include "colouring/Palette.h"

int iFamily = 1;
int iSwatch = 0;
int iColor = 29;
