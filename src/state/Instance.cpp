// The instance, the main window and the out-of-memory handler, null until start-up sets them.
#include "state/Instance.h"

#include "state/ProgramState.h"

HINSTANCE hInst = NULL;
HWND hWndMain = NULL;
MEMORY_HANDLER lpfnMemoryHandler = NULL;

static void ResetInstanceState(void) {
    hInst = NULL;
    hWndMain = NULL;
    lpfnMemoryHandler = NULL;
}
static const int bInstanceResetKept = KeepStateReset(ResetInstanceState);

MEMORY_HANDLER SetMemoryHandler(MEMORY_HANDLER lpfnHandler) {
    MEMORY_HANDLER lpfnOld = lpfnMemoryHandler;
    lpfnMemoryHandler = lpfnHandler;
    return lpfnOld;
}
