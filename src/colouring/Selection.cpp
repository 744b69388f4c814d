// Choosing a family tab or a swatch: the buttons redrawn, the click heard, the colour kept.
#include "colouring/Selection.h"

#include "colouring/ControlPanel.h"
#include "colouring/Palette.h"
#include "music/Waves.h"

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
