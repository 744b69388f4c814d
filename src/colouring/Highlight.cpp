// The highlight drawn on a copy of the page, in two colours no page uses, so that it shows on
// any colour: yellow and black stripes along the area's inner edge, like a warning sign.
#include "colouring/Highlight.h"

#include <algorithm>
#include <cstring>

#include "colouring/Input.h"
#include "colouring/PageAreas.h"
#include "colouring/Selection.h"
#include "page/PageFile.h"
#include "page/PageImage.h"
#include "state/Instance.h"
#include "state/ProgramState.h"

// How far into the area the stripes reach at most and at least (a narrow area gets a narrower
// band, so that its colour still shows in its middle), and how wide each stripe is.
#define BAND_PIXELS 4
#define BAND_PIXELS_NARROW 2
#define BAND_SHARE 6
#define STRIPE_PIXELS 6
#define STRIPE_LIGHT 250
#define STRIPE_DARK 251
#define RING_PIXELS 3

int iHighlightFirst = 0;
int nHighlightAreas = 0;
const BUTTON_SLOT* lpHighlightButton = NULL;

static BYTE HighlightedPage[PAGE_IMAGE_BYTES];
static PAGEINFO bmiHighlighted;

static void ResetHighlightState(void) {
    iHighlightFirst = 0;
    nHighlightAreas = 0;
    lpHighlightButton = NULL;
}
static const int bHighlightResetKept = KeepStateReset(ResetHighlightState);

// The page screen is composed whole and copied whole, over every button: so the whole window
// is repainted, and every button with it.
static void InvalidateAreas(void) {
    if (hWndMain && nHighlightAreas != 0) InvalidateRect(hWndMain, NULL, FALSE);
}

static void InvalidateButton(void) {
    if (hWndMain && lpHighlightButton) InvalidateRect(hWndMain, NULL, FALSE);
}

void HighlightAreas(int iFirst, int nCount) {
    InvalidateButton();
    lpHighlightButton = NULL;
    InvalidateAreas();
    iHighlightFirst = iFirst;
    nHighlightAreas = nCount > 0 ? nCount : 0;
    InvalidateAreas();
}

void HighlightButton(const BUTTON_SLOT* lpButton) {
    InvalidateAreas();
    nHighlightAreas = 0;
    InvalidateButton();
    lpHighlightButton = lpButton;
    InvalidateButton();
}

void EndHighlight(void) {
    InvalidateAreas();
    InvalidateButton();
    nHighlightAreas = 0;
    lpHighlightButton = NULL;
}

// Stripes over every pixel of the area within the band of its edge: a sixth of the shorter
// side of the area's box, between BAND_PIXELS_NARROW and BAND_PIXELS.
static void StripeArea(int iArea, int W, int H) {
    const PAGE_AREA* lpArea = &lpPageAreas[iArea];
    const int iLabel = iArea + 1;
    const int nShorter = std::min(lpArea->right - lpArea->left, lpArea->bottom - lpArea->top);
    const int nBand = std::max(BAND_PIXELS_NARROW, std::min(BAND_PIXELS, nShorter / BAND_SHARE));
    for (int y = lpArea->top; y < lpArea->bottom; y++) {
        for (int x = lpArea->left; x < lpArea->right; x++) {
            if (PageAreaAt(x, y) != iLabel) continue;
            if (PageAreaAt(x - 1, y) == iLabel && PageAreaAt(x + 1, y) == iLabel && PageAreaAt(x, y - 1) == iLabel &&
                PageAreaAt(x, y + 1) == iLabel)
                continue;
            for (int by = y - nBand + 1; by < y + nBand; by++) {
                if (by < 0 || by >= H) continue;
                for (int bx = x - nBand + 1; bx < x + nBand; bx++) {
                    if (bx < 0 || bx >= W || PageAreaAt(bx, by) != iLabel) continue;
                    HighlightedPage[(H - 1 - by) * W + bx] = ((bx + by) / STRIPE_PIXELS) % 2 ? STRIPE_DARK : STRIPE_LIGHT;
                }
            }
        }
    }
}

static void DrawAreaHighlight(HDC hdc) {
    if (nHighlightAreas == 0 || !lpDib) return;
    // Another page came (or the lines changed): what was shown is gone with it.
    if (EnsurePageAreas()) {
        nHighlightAreas = 0;
        return;
    }
    const int W = (int)bmiPage.bmiHeader.biWidth, H = (int)bmiPage.bmiHeader.biHeight;
    if (W <= 0 || H <= 0) return;
    std::memcpy(HighlightedPage, lpDib, (size_t)W * H);
    for (int i = iHighlightFirst; i < iHighlightFirst + nHighlightAreas && i < nPageAreas; i++) StripeArea(i, W, H);
    bmiHighlighted = bmiPage;
    bmiHighlighted.bmiColors[STRIPE_LIGHT] = RGBQUAD{0, 220, 255, 0};
    bmiHighlighted.bmiColors[STRIPE_DARK] = RGBQUAD{24, 24, 24, 0};
    StretchDIBits(hdc, PAGE_LEFT, PAGE_TOP, W, H, 0, 0, W, H, HighlightedPage, (const BITMAPINFO*)&bmiHighlighted,
                  DIB_RGB_COLORS, SRCCOPY);
}

// A yellow ring with a dark rim in the gap round the button: the button paints over its middle.
static void DrawButtonRing(HDC hdc) {
    if (!lpHighlightButton) return;
    RECT rc = {lpHighlightButton->x - RING_PIXELS, lpHighlightButton->y - RING_PIXELS,
               lpHighlightButton->x + lpHighlightButton->cx + RING_PIXELS,
               lpHighlightButton->y + lpHighlightButton->cy + RING_PIXELS};
    HBRUSH hDark = CreateSolidBrush(RGB(24, 24, 24));
    HBRUSH hLight = CreateSolidBrush(RGB(255, 220, 0));
    FillRect(hdc, &rc, hDark);
    RECT rcInside = {rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1};
    FillRect(hdc, &rcInside, hLight);
    DeleteObject(hLight);
    DeleteObject(hDark);
}

void DrawHighlight(HDC hdc) {
    DrawAreaHighlight(hdc);
    DrawButtonRing(hdc);
}

int StepHighlight(int iDelta) {
    if (EnsurePageAreas()) nHighlightAreas = 0;
    if (nPageAreas == 0) {
        EndHighlight();
        return 0;
    }
    int iNext;
    if (nHighlightAreas != 1)
        iNext = iDelta > 0 ? 0 : nPageAreas - 1;
    else
        iNext = ((iHighlightFirst + iDelta) % nPageAreas + nPageAreas) % nPageAreas;
    HighlightAreas(iNext, 1);
    return 1;
}

int FillHighlightedArea(void) {
    if (nHighlightAreas != 1) return 0;
    // The page may have changed under the highlight since it was drawn.
    if (EnsurePageAreas() || iHighlightFirst >= nPageAreas) {
        EndHighlight();
        return 0;
    }
    const PAGE_AREA* lpArea = &lpPageAreas[iHighlightFirst];
    FillPageAt(lpArea->x, lpArea->y);
    // The fill drew the page without the stripes; they come back with the next paint.
    InvalidateAreas();
    return 1;
}

int HighlightKeyDown(WPARAM wParam) {
    switch (wParam) {
    case VK_TAB:
        StepHighlight(GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
        return 1;
    case VK_RETURN:
    case VK_SPACE:
        return FillHighlightedArea();
    case VK_LEFT:
        StepColour(-1);
        return 1;
    case VK_RIGHT:
        StepColour(1);
        return 1;
    default:
        return 0;
    }
}
