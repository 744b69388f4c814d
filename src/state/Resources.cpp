// The shared cursors, brush and bitmaps; null until they are loaded.
#include "state/Resources.h"

#include "state/ProgramState.h"

// Keeps the single definition of each drawing handle that other areas share, and registers a reset
// that sets them all back to null.
HCURSOR hArrowCursor = NULL;
HCURSOR hEditCursor = NULL;
HCURSOR hWaitCursor = NULL;
HCURSOR hCurCursor = NULL;
HBRUSH hNullBrush = NULL;

HBITMAP hbmTopBottomBorder = NULL;
HBITMAP hbmLeftRightBorder = NULL;
HBITMAP hbmDotPattern = NULL;
HBITMAP hbmDotPatternShadow = NULL;
HBITMAP hbmTitles = NULL;

// Assigns only: no cursor, brush or bitmap is destroyed here, whatever the variables held before.
static void ResetResourcesState(void) {
    hArrowCursor = NULL;
    hEditCursor = NULL;
    hWaitCursor = NULL;
    hCurCursor = NULL;
    hNullBrush = NULL;
    hbmTopBottomBorder = NULL;
    hbmLeftRightBorder = NULL;
    hbmDotPattern = NULL;
    hbmDotPatternShadow = NULL;
    hbmTitles = NULL;
}
static const int bResourcesResetKept = KeepStateReset(ResetResourcesState);
