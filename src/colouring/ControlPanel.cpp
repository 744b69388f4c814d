// The control panel's buttons: where each stands, the bitmaps it is drawn from, and making them.
#include "colouring/ControlPanel.h"

#include <cstring>

#include "state/Commands.h"
#include "state/Instance.h"
#include "state/ProgramState.h"
#include "state/Settings.h"

// Each slot is window handle, command id, then x, y, width and height in the parent's client area.
// The handle stays NULL until CreateButtons fills it. An array of one lets this button go through
// the same function as the tables.
BUTTON_SLOT OkButton[1] = {{NULL, IDC_OK, 344, 420, 96, 46}};

// The order here is shared with ToolBitmapNames, hbmToolUp and hbmToolDown, which use the same
// index, so a moved row must move in all of them.
BUTTON_SLOT ToolButtons[TOOL_COUNT] = {
    {NULL, IDC_QUIT, 12, 12, 96, 45},   {NULL, IDC_PRINT, 318, 12, 79, 45}, {NULL, IDC_CLEAR, 403, 12, 79, 45},
    {NULL, IDC_INFO, 692, 12, 96, 45},  {NULL, IDC_UP, 267, 543, 53, 45},   {NULL, IDC_DOWN, 480, 543, 53, 45},
};

// The tabs leave a gap for Print and Clear: the fourth ends at x 312, those two cover 318 to 397
// and 403 to 482, and the fifth starts at 488.
BUTTON_SLOT FamilyTabs[FAMILY_COUNT] = {
    {NULL, IDC_FAMILY + 0, 114, 12, 45, 45}, {NULL, IDC_FAMILY + 1, 165, 12, 45, 45},
    {NULL, IDC_FAMILY + 2, 216, 12, 45, 45}, {NULL, IDC_FAMILY + 3, 267, 12, 45, 45},
    {NULL, IDC_FAMILY + 4, 488, 12, 45, 45}, {NULL, IDC_FAMILY + 5, 539, 12, 45, 45},
    {NULL, IDC_FAMILY + 6, 590, 12, 45, 45}, {NULL, IDC_FAMILY + 7, 641, 12, 45, 45},
};

// Down the left edge, along the bottom on both sides of Up, the title and Down, up the right.
BUTTON_SLOT SwatchButtons[SWATCH_COUNT] = {
    {NULL, IDC_SWATCH + 0, 12, 84, 45, 45},    {NULL, IDC_SWATCH + 1, 12, 135, 45, 45},
    {NULL, IDC_SWATCH + 2, 12, 186, 45, 45},   {NULL, IDC_SWATCH + 3, 12, 237, 45, 45},
    {NULL, IDC_SWATCH + 4, 12, 288, 45, 45},   {NULL, IDC_SWATCH + 5, 12, 339, 45, 45},
    {NULL, IDC_SWATCH + 6, 12, 390, 45, 45},   {NULL, IDC_SWATCH + 7, 12, 441, 45, 45},
    {NULL, IDC_SWATCH + 8, 12, 492, 45, 45},   {NULL, IDC_SWATCH + 9, 12, 543, 45, 45},
    {NULL, IDC_SWATCH + 10, 62, 543, 45, 45},  {NULL, IDC_SWATCH + 11, 114, 543, 45, 45},
    {NULL, IDC_SWATCH + 12, 165, 543, 45, 45}, {NULL, IDC_SWATCH + 13, 216, 543, 45, 45},
    {NULL, IDC_SWATCH + 14, 539, 543, 45, 45}, {NULL, IDC_SWATCH + 15, 590, 543, 45, 45},
    {NULL, IDC_SWATCH + 16, 641, 543, 45, 45}, {NULL, IDC_SWATCH + 17, 692, 543, 45, 45},
    {NULL, IDC_SWATCH + 18, 743, 543, 45, 45}, {NULL, IDC_SWATCH + 19, 743, 492, 45, 45},
    {NULL, IDC_SWATCH + 20, 743, 441, 45, 45}, {NULL, IDC_SWATCH + 21, 743, 390, 45, 45},
    {NULL, IDC_SWATCH + 22, 743, 339, 45, 45}, {NULL, IDC_SWATCH + 23, 743, 288, 45, 45},
    {NULL, IDC_SWATCH + 24, 743, 237, 45, 45}, {NULL, IDC_SWATCH + 25, 743, 186, 45, 45},
    {NULL, IDC_SWATCH + 26, 743, 135, 45, 45}, {NULL, IDC_SWATCH + 27, 743, 84, 45, 45},
};

HBITMAP hbmToolUp[TOOL_COUNT];
HBITMAP hbmToolDown[TOOL_COUNT];
HBITMAP hbmFamily[FAMILY_COUNT];
// One flat array for the swatches of every family; entry i comes from resource SWATCH_BITMAP_FIRST
// + i, so entry 28 is resource 129.
HBITMAP hbmSwatch[FAMILY_COUNT * SWATCH_COUNT];

// Only forgets the handles: no window is destroyed and no bitmap deleted here. With the first
// tool's handle NULL again, CreateControlPanel will build a new panel.
static void ResetControlPanelState(void) {
    OkButton[0].hwnd = NULL;
    for (BUTTON_SLOT& Slot : ToolButtons) Slot.hwnd = NULL;
    for (BUTTON_SLOT& Slot : FamilyTabs) Slot.hwnd = NULL;
    for (BUTTON_SLOT& Slot : SwatchButtons) Slot.hwnd = NULL;
    std::memset(hbmToolUp, 0, sizeof hbmToolUp);
    std::memset(hbmToolDown, 0, sizeof hbmToolDown);
    std::memset(hbmFamily, 0, sizeof hbmFamily);
    std::memset(hbmSwatch, 0, sizeof hbmSwatch);
}
// Initialising this constant is what makes the call, before main runs.
static const int bControlPanelResetKept = KeepStateReset(ResetControlPanelState);

// First name for hbmToolUp, second for hbmToolDown.
static LPCSTR const ToolBitmapNames[TOOL_COUNT][2] = {
    {"QuitBtn", "QuitBtnDn"}, {"PrintBtn", "PrintBtnDn"}, {"ClearBtn", "ClearBtnDn"},
    {"InfoBtn", "InfoBtnDn"}, {"UpBtn", "UpBtnDn"},       {"DownBtn", "DownBtnDn"},
};

// Bitmaps are numbered consecutively from these two. The eight families take 91 to 98; an eleventh
// would run into the swatches at 101.
#define FAMILY_BITMAP_FIRST 91
#define SWATCH_BITMAP_FIRST 101

// No tab stop: the keyboard reaches the buttons only through the program's own keys.
static void CreateButtons(HWND hWnd, BUTTON_SLOT* lpSlots, int nSlots)
{
    for (int i = 0; i < nSlots; i++) {
        BUTTON_SLOT* lpSlot = &lpSlots[i];
        // For a child window the menu argument carries the control id, widened to pointer size
        // first. BS_OWNERDRAW makes the parent paint the button when it receives WM_DRAWITEM.
        lpSlot->hwnd = CreateWindowExA(0, "button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, lpSlot->x, lpSlot->y,
                                       lpSlot->cx, lpSlot->cy, hWnd, (HMENU)(INT_PTR)lpSlot->id, hInst, NULL);
    }
}

int CreateControlPanel(HWND hWnd)
{
    // Created once per run; a second request would only stack a second panel on the first.
    if (ToolButtons[0].hwnd)
        return 0;

    // The windows must exist before the loop below, which disables some of them by handle.
    CreateButtons(hWnd, ToolButtons, TOOL_COUNT);
    // A button the settings take away is there, drawn as not available, and takes no click.
    for (int i = 0; i < TOOL_COUNT; i++)
        if ((ToolButtons[i].id == IDC_PRINT && !bPrintOn) || (ToolButtons[i].id == IDC_QUIT && bLockOn))
            EnableWindow(ToolButtons[i].hwnd, FALSE);
    for (int i = 0; i < TOOL_COUNT; i++) {
        hbmToolUp[i] = LoadBitmapA(hInst, ToolBitmapNames[i][0]);
        hbmToolDown[i] = LoadBitmapA(hInst, ToolBitmapNames[i][1]);
    }
    CreateButtons(hWnd, FamilyTabs, FAMILY_COUNT);
    for (int f = 0; f < FAMILY_COUNT; f++)
        hbmFamily[f] = LoadBitmapA(hInst, MAKEINTRESOURCEA(FAMILY_BITMAP_FIRST + f));
    CreateButtons(hWnd, SwatchButtons, SWATCH_COUNT);
    for (int i = 0; i < FAMILY_COUNT * SWATCH_COUNT; i++)
        hbmSwatch[i] = LoadBitmapA(hInst, MAKEINTRESOURCEA(SWATCH_BITMAP_FIRST + i));

    InvalidateRect(hWnd, NULL, FALSE);
    return 0;
}

int CreateOkButton(HWND hWnd)
{
    CreateButtons(hWnd, OkButton, 1);
    return 0;
}

// Empty entries are skipped and deleted ones set to NULL, so a bitmap that failed to load or a
// second call does no harm.
static void DeleteBitmaps(HBITMAP* lphbm, int nCount)
{
    for (int i = 0; i < nCount; i++) {
        if (lphbm[i]) {
            DeleteObject(lphbm[i]);
            lphbm[i] = NULL;
        }
    }
}

// The button windows and their handles stay, so a later CreateControlPanel returns early and loads
// no bitmaps until the state is reset. No bitmap may still be selected into a device context here,
// or DeleteObject fails.
void DeleteControlPanelBitmaps(void)
{
    DeleteBitmaps(hbmToolUp, TOOL_COUNT);
    DeleteBitmaps(hbmToolDown, TOOL_COUNT);
    DeleteBitmaps(hbmSwatch, FAMILY_COUNT * SWATCH_COUNT);
    DeleteBitmaps(hbmFamily, FAMILY_COUNT);
}
