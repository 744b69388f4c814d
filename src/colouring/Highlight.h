// What the keyboard or the switch points at, shown on the screen only: one area or a group of
// areas striped along their inner edge, or a striped band round a button. The page never changes.
#pragma once
#include "platform/win32.h"

#include "colouring/ControlPanel.h"

// The areas shown, iHighlightFirst to iHighlightFirst + nHighlightAreas - 1 in reading order;
// none while nHighlightAreas is 0.
extern int iHighlightFirst;
extern int nHighlightAreas;
// The button ringed, or null.
extern const BUTTON_SLOT* lpHighlightButton;
// 1 once the area shown has been filled from the keys: its stripes thin to its edge, so that
// its new colour shows, until the highlight moves.
extern int bHighlightThin;

void HighlightAreas(int iFirst, int nCount);
void HighlightButton(const BUTTON_SLOT* lpButton);
void EndHighlight(void);
// Drawn over the page and the frame after they are painted; the buttons then paint over it.
void DrawHighlight(HDC hdc);

// Tab and Shift+Tab: the next or previous area in reading order, going round. 1 when one is shown.
int StepHighlight(int iDelta);
// Enter or Space: the one area shown filled as a click on it would; 1 when there was one.
int FillHighlightedArea(void);
// The keys of colouring without a mouse (Tab, Shift+Tab, Enter, Space, Left, Right) on the
// page screen; 1 when the key was one of them and has acted.
int HighlightKeyDown(WPARAM wParam);
