// The handles several areas draw with, loaded once: the cursors and the hollow brush when the
// main window is created, the furniture bitmaps at start-up.
#pragma once
#include "platform/win32.h"

extern HCURSOR hArrowCursor;
extern HCURSOR hEditCursor;
extern HCURSOR hWaitCursor;
// The cursor the main window shows now: one of the three above.
extern HCURSOR hCurCursor;
extern HBRUSH hNullBrush;

extern HBITMAP hbmTopBottomBorder;
extern HBITMAP hbmLeftRightBorder;
extern HBITMAP hbmDotPattern;
extern HBITMAP hbmDotPatternShadow;
extern HBITMAP hbmTitles;
