// The scanning loops and what a press does in each; the highlight shows where the loop is.
#include "colouring/Scanning.h"

#include "colouring/ControlPanel.h"
#include "colouring/Highlight.h"
#include "colouring/Input.h"
#include "colouring/PageAreas.h"
#include "page/Palette.h"
#include "colouring/Selection.h"
#include "state/Commands.h"
#include "state/Instance.h"
#include "state/ProgramState.h"
#include "state/Screen.h"
#include "state/Settings.h"

int iScanPhase = SCAN_COLOURS;
int iScanItem = 0;
int iScanFirst = 0;
int nScanCount = 0;

static int bScanning = 0;
// What was shown before the last step (-1: nothing in this loop yet), and when it stepped.
static int iScanPrevious = -1;
static DWORD dwScanStepAt = 0;
static int nScanRounds = 0;
// The labelling the scanned areas were numbered by.
static int nScanLabelling = 0;

static void ResetScanningState(void) {
    iScanPhase = SCAN_COLOURS;
    iScanItem = 0;
    iScanFirst = 0;
    nScanCount = 0;
    bScanning = 0;
    iScanPrevious = -1;
    dwScanStepAt = 0;
    nScanRounds = 0;
    nScanLabelling = 0;
}
static const int bScanningResetKept = KeepStateReset(ResetScanningState);

static int AreasChanged(void) {
    EnsurePageAreas();
    return nPageLabellings != nScanLabelling;
}

int IsScanning(void) { return bScanning && iScanStep > 0 && iScreenState == SCREEN_PAGE; }

static int ItemCount(void) {
    if (iScanPhase == SCAN_COLOURS) return SCAN_COLOUR_ITEMS;
    if (iScanPhase == SCAN_GROUPS) return 2;
    return nScanCount;
}

static const BUTTON_SLOT* ToolSlot(int iId) {
    for (int i = 0; i < TOOL_COUNT; ++i)
        if (ToolButtons[i].id == iId) return &ToolButtons[i];
    return NULL;
}

// The first half of the areas scanned, or the rest.
static void GroupRange(int iGroup, int* piFirst, int* pnCount) {
    int nFirstHalf = (nScanCount + 1) / 2;
    *piFirst = iGroup == 0 ? iScanFirst : iScanFirst + nFirstHalf;
    *pnCount = iGroup == 0 ? nFirstHalf : nScanCount - nFirstHalf;
}

static void ShowItem(void) {
    if (iScanPhase == SCAN_COLOURS) {
        if (iScanItem < SWATCH_COUNT)
            HighlightButton(&SwatchButtons[iScanItem]);
        else if (iScanItem == SCAN_ITEM_FAMILY)
            HighlightButton(&FamilyTabs[(iFamily + 1) % FAMILY_COUNT]);
        else
            HighlightButton(ToolSlot(iScanItem == SCAN_ITEM_UP ? IDC_UP : iScanItem == SCAN_ITEM_DOWN ? IDC_DOWN : IDC_CLEAR));
    } else if (iScanPhase == SCAN_GROUPS) {
        int iFirst, nCount;
        GroupRange(iScanItem, &iFirst, &nCount);
        HighlightAreas(iFirst, nCount);
    } else {
        HighlightAreas(iScanFirst + iScanItem, 1);
    }
}

// A loop begins again at its first item, its time counted from now.
static void EnterPhase(int iPhase, int iFirstItem) {
    iScanPhase = iPhase;
    iScanItem = iFirstItem;
    iScanPrevious = -1;
    nScanRounds = 0;
    dwScanStepAt = GetTickCount();
    ShowItem();
    SetTimer(hWndMain, TIMER_SCAN, (UINT)iScanStep, NULL);
}

// Areas in reading order: halved (the top half, the bottom half) while there are many, then
// one by one, so that a long page takes a few presses and never a long wait.
static void EnterAreas(int iFirst, int nCount) {
    nScanLabelling = nPageLabellings;
    iScanFirst = iFirst;
    nScanCount = nCount;
    EnterPhase(nScanCount > SCAN_GROUP_LIMIT ? SCAN_GROUPS : SCAN_AREAS, 0);
}

void StartScanning(void) {
    if (iScanStep <= 0 || iScreenState != SCREEN_PAGE || !hWndMain) return;
    bScanning = 1;
    EnterPhase(SCAN_COLOURS, iSwatch);
}

void StopScanning(void) {
    if (!bScanning) return;
    bScanning = 0;
    if (hWndMain) KillTimer(hWndMain, TIMER_SCAN);
    EndHighlight();
}

void ScanStep(void) {
    if (!IsScanning() || bBusy || bOperationRunning) return;
    // Another page came while the areas were scanned: their numbers mean nothing now.
    if (iScanPhase != SCAN_COLOURS && AreasChanged()) {
        EnterPhase(SCAN_COLOURS, iSwatch);
        return;
    }
    int nItems = ItemCount();
    iScanPrevious = iScanItem;
    iScanItem = nItems > 0 ? (iScanItem + 1) % nItems : 0;
    dwScanStepAt = GetTickCount();
    if (iScanItem == 0 && iScanPhase != SCAN_COLOURS && ++nScanRounds >= SCAN_AREA_ROUNDS) {
        EnterPhase(SCAN_COLOURS, iSwatch);
        return;
    }
    ShowItem();
}

static void TakeColourItem(int iItem) {
    if (iItem < SWATCH_COUNT) {
        SelectSwatch(IDC_SWATCH + iItem);
        EnsurePageAreas();
        if (nPageAreas > 0)
            EnterAreas(0, nPageAreas);
        else
            EnterPhase(SCAN_COLOURS, iSwatch);
        return;
    }
    if (iItem == SCAN_ITEM_FAMILY) {
        SelectFamily(IDC_FAMILY + (iFamily + 1) % FAMILY_COUNT);
        EnterPhase(SCAN_COLOURS, 0);
        return;
    }
    // Page Up, Page Down and Clear go as their keys do; the loop stays on them.
    int iId = iItem == SCAN_ITEM_UP ? IDC_UP : iItem == SCAN_ITEM_DOWN ? IDC_DOWN : IDC_CLEAR;
    const BUTTON_SLOT* lpSlot = ToolSlot(iId);
    PressButton(lpSlot ? lpSlot->hwnd : NULL, iId, 0);
    EnterPhase(SCAN_COLOURS, iItem);
}

void ScanPress(void) {
    if (!IsScanning() || bBusy || bOperationRunning) return;
    int iGrace = iScanStep / 2 < SCAN_SLOW_PRESS_MS ? iScanStep / 2 : SCAN_SLOW_PRESS_MS;
    int iItem = iScanItem;
    if (iScanPrevious >= 0 && (int)(GetTickCount() - dwScanStepAt) < iGrace) iItem = iScanPrevious;
    if (iScanPhase == SCAN_COLOURS) {
        TakeColourItem(iItem);
    } else if (AreasChanged()) {
        EnterPhase(SCAN_COLOURS, iSwatch);
    } else if (iScanPhase == SCAN_GROUPS) {
        int iFirst, nCount;
        GroupRange(iItem, &iFirst, &nCount);
        EnterAreas(iFirst, nCount);
    } else {
        const PAGE_AREA* lpArea = &lpPageAreas[iScanFirst + iItem];
        EndHighlight();
        KillTimer(hWndMain, TIMER_SCAN);
        FillPageAt(lpArea->x, lpArea->y);
        EnterPhase(SCAN_COLOURS, iSwatch);
    }
}
