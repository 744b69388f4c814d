// One-switch colouring: the highlight moves by itself, one step each iScanStep milliseconds,
// and the one switch (Space, Enter or a click) takes what it shows. First the colours (the
// family's swatches, the next family, then Page Up, Page Down and Clear), then the areas of
// the page (halved into its top and bottom half while more than SCAN_GROUP_LIMIT), then the colours.
#pragma once
#include "platform/win32.h"

#define TIMER_SCAN 2
#define SCAN_GROUP_LIMIT 12
// A press this soon after a step was meant for what was shown before it (never more than
// half the step).
#define SCAN_SLOW_PRESS_MS 500
// Rounds of the areas with no press before the colours come back, for a colour chosen amiss.
#define SCAN_AREA_ROUNDS 2

#define SCAN_COLOURS 0
#define SCAN_GROUPS 1
#define SCAN_AREAS 2

// The colour loop's stops after the swatches.
#define SCAN_ITEM_FAMILY SWATCH_COUNT
#define SCAN_ITEM_UP (SWATCH_COUNT + 1)
#define SCAN_ITEM_DOWN (SWATCH_COUNT + 2)
#define SCAN_ITEM_CLEAR (SWATCH_COUNT + 3)
#define SCAN_COLOUR_ITEMS (SWATCH_COUNT + 4)

extern int iScanPhase;
extern int iScanItem;
// The areas scanned now: iScanFirst to iScanFirst + nScanCount - 1 in reading order.
extern int iScanFirst;
extern int nScanCount;

// 1 while scanning runs on the page screen.
int IsScanning(void);
// Starts (or restarts) scanning at the colour loop, when the page screen is up and the
// setting asks for it.
void StartScanning(void);
void StopScanning(void);
// The step timer's tick.
void ScanStep(void);
// The switch was pressed: what is shown (or was, a moment ago) is taken.
void ScanPress(void);
