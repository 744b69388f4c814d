// Choosing a family tab or a swatch: the buttons redrawn, the click heard, the colour kept.
#include "colouring/Selection.h"

#include "colouring/ControlPanel.h"
#include "music/Waves.h"
#include "page/Palette.h"
#include "state/Commands.h"

// Each change of a button's highlight redraws it through the owner-draw handler.
static void RepaintButton(HWND hWndButton) {
    if (!hWndButton) return;
    SendMessageA(hWndButton, BM_SETSTATE, TRUE, 0);
    SendMessageA(hWndButton, BM_SETSTATE, FALSE, 0);
}

LRESULT SelectFamily(int iId) {
    int iPrevious = iFamily;
    PlayWave(SND_CLICK);
    iFamily = iId - 2000;
    iColor = 28 * iFamily + iSwatch + 1;
    RepaintButton(FamilyTabs[iPrevious].hwnd);
    for (int iSlot = 0; iSlot < 28; ++iSlot) RepaintButton(SwatchButtons[iSlot].hwnd);
    return 0;
}

LRESULT SelectSwatch(int iId) {
    int iPrevious = iSwatch;
    PlayWave(SND_CLICK);
    iSwatch = iId - 2008;
    iColor = 28 * iFamily + iSwatch + 1;
    RepaintButton(SwatchButtons[iPrevious].hwnd);
    return 0;
}

void StepColour(int iDelta) {
    const int nColours = FAMILY_COUNT * SWATCH_COUNT;
    int iNext = ((28 * iFamily + iSwatch + iDelta) % nColours + nColours) % nColours;
    int iNewFamily = iNext / 28;
    if (iNewFamily != iFamily) {
        SelectFamily(IDC_FAMILY + iNewFamily);
        // A click would have redrawn the tab it pressed; a key presses none.
        RepaintButton(FamilyTabs[iNewFamily].hwnd);
    }
    SelectSwatch(IDC_SWATCH + iNext % 28);
    RepaintButton(SwatchButtons[iSwatch].hwnd);
}
