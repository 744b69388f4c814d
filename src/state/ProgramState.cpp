// The list of the modules' resets. It is a plain array, filled during static initialisation:
// being zero-initialised, it is ready before any module's file is.
#include "state/ProgramState.h"

#define MAX_STATE_RESETS 64

static STATE_RESET StateResets[MAX_STATE_RESETS];
static int nStateResets = 0;

int KeepStateReset(STATE_RESET lpfnReset) {
    if (!lpfnReset || nStateResets == MAX_STATE_RESETS) return 0;
    StateResets[nStateResets++] = lpfnReset;
    return 1;
}

void ResetProgramState(void) {
    for (int i = 0; i < nStateResets; i++) StateResets[i]();
}
