// The owner-drawn buttons standing in the frame around the page: six tools, eight family tabs
// and 28 swatches, and the intro screen's OK button; their places and their bitmaps.
#pragma once
#include "platform/win32.h"

#include "page/Palette.h"

typedef struct tagBUTTON_SLOT {
    HWND hwnd;  // null until created
    int id;     // control id, also the command the button sends
    int x;
    int y;
    int cx;
    int cy;
} BUTTON_SLOT;

#define TOOL_COUNT 6
#define PANEL_BUTTON_SIZE 45

extern BUTTON_SLOT OkButton[1];
extern BUTTON_SLOT ToolButtons[TOOL_COUNT];
extern BUTTON_SLOT FamilyTabs[FAMILY_COUNT];
extern BUTTON_SLOT SwatchButtons[SWATCH_COUNT];

// Indexed by tool id - IDC_QUIT; families by family; swatches by 28 * family + slot.
extern HBITMAP hbmToolUp[TOOL_COUNT];
extern HBITMAP hbmToolDown[TOOL_COUNT];
extern HBITMAP hbmFamily[FAMILY_COUNT];
extern HBITMAP hbmSwatch[FAMILY_COUNT * SWATCH_COUNT];

int CreateControlPanel(HWND hWnd);
int CreateOkButton(HWND hWnd);
// Run by ShutDown: the tool bitmaps, the swatches, then the tabs; null handles are skipped.
void DeleteControlPanelBitmaps(void);
