// The chosen colour, as at a fresh start: the first swatch of the second family.
#include "page/Palette.h"

#include "state/ProgramState.h"

int iFamily = 1;
int iSwatch = 0;
int iColor = 29;

static void ResetPaletteState(void) {
    iFamily = 1;
    iSwatch = 0;
    iColor = 29;
}
static const int bPaletteResetKept = KeepStateReset(ResetPaletteState);
