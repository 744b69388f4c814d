// The screen state and the flags, as at a fresh start: the intro screen not yet painted.
#include "state/Screen.h"

#include "state/ProgramState.h"

int iScreenState = SCREEN_UNPAINTED;
int bBusy = 0;
int bOperationRunning = 0;
POINT ptMouse = {0, 0};

static void ResetScreenState(void) {
    iScreenState = SCREEN_UNPAINTED;
    bBusy = 0;
    bOperationRunning = 0;
    ptMouse.x = 0;
    ptMouse.y = 0;
}
static const int bScreenResetKept = KeepStateReset(ResetScreenState);
