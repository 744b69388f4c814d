// The highlight drawn on a copy of the page, in two colours no page uses, so that it shows on
// any colour: yellow and black stripes along the area's inner edge, like a warning sign.
#include "colouring/Highlight.h"

#include <algorithm>
#include <cstring>

#include "colouring/Input.h"
#include "colouring/PageAreas.h"
#include "colouring/Selection.h"
#include "furniture/BitmapHelpers.h"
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
// The band round a button: in the gap between the buttons (6 pixels, 5 at the narrowest), as
// wide as it can be while a sliver of the frame still shows between it and the next button.
#define BUTTON_BAND_PIXELS 5
// An area that closes in this many others (the sky round the houses, the paper round every
// picture) is striped along its outer edge only: striped round each of them too, it looked
// as if all of them were highlighted.
#define ENCLOSED_MANY 3

int iHighlightFirst = 0;
int nHighlightAreas = 0;
const BUTTON_SLOT* lpHighlightButton = NULL;
int bHighlightThin = 0;

static BYTE HighlightedPage[PAGE_IMAGE_BYTES];
static PAGEINFO bmiHighlighted;
// For the area being striped, over its box and a frame of one pixel round it: 1 where the
// pixel lies outside the area's outer edge (reached from the frame without crossing the area).
static BYTE OutsideArea[(PAGE_WIDTH + 2) * (PAGE_HEIGHT + 2)];
static int OutsideQueue[(PAGE_WIDTH + 2) * (PAGE_HEIGHT + 2)];
// The areas met inside an area's holes, marked with the number of the count they were met in.
static int EnclosedMark[PAGE_IMAGE_BYTES / MIN_AREA_PIXELS + 2];
static int nEnclosedCount = 0;

static void ResetHighlightState(void) {
    iHighlightFirst = 0;
    nHighlightAreas = 0;
    lpHighlightButton = NULL;
    bHighlightThin = 0;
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
    bHighlightThin = 0;
    InvalidateAreas();
}

void HighlightButton(const BUTTON_SLOT* lpButton) {
    InvalidateAreas();
    nHighlightAreas = 0;
    bHighlightThin = 0;
    InvalidateButton();
    lpHighlightButton = lpButton;
    InvalidateButton();
}

void EndHighlight(void) {
    InvalidateAreas();
    InvalidateButton();
    nHighlightAreas = 0;
    bHighlightThin = 0;
    lpHighlightButton = NULL;
}

// Marks what lies outside the area's outer edge, within its box and the frame round it, and
// answers how many other areas its holes hold.
static int MarkOutside(const PAGE_AREA* lpArea, int iLabel) {
    const int x0 = lpArea->left - 1, y0 = lpArea->top - 1;
    const int w = lpArea->right - lpArea->left + 2, h = lpArea->bottom - lpArea->top + 2;
    // A page of another shape than the program's own (a long thin one) is striped all round.
    if ((size_t)w * h > sizeof OutsideArea) return 0;
    std::memset(OutsideArea, 0, (size_t)w * h);
    int nHead = 0, nTail = 0;
    for (int i = 0; i < w * h; i++) {
        int x = i % w, y = i / w;
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
            OutsideArea[i] = 1;
            OutsideQueue[nTail++] = i;
        }
    }
    while (nHead < nTail) {
        int i = OutsideQueue[nHead++];
        int x = i % w, y = i / w;
        const int Next[4] = {x > 0 ? i - 1 : -1, x < w - 1 ? i + 1 : -1, y > 0 ? i - w : -1, y < h - 1 ? i + w : -1};
        for (int n = 0; n < 4; n++) {
            int j = Next[n];
            if (j < 0 || OutsideArea[j] || PageAreaAt(x0 + j % w, y0 + j / w) == iLabel) continue;
            OutsideArea[j] = 1;
            OutsideQueue[nTail++] = j;
        }
    }
    nEnclosedCount++;
    int nEnclosed = 0;
    for (int i = 0; i < w * h; i++) {
        if (OutsideArea[i]) continue;
        int iOther = PageAreaAt(x0 + i % w, y0 + i / w);
        if (iOther == 0 || iOther == iLabel || EnclosedMark[iOther] == nEnclosedCount) continue;
        EnclosedMark[iOther] = nEnclosedCount;
        nEnclosed++;
    }
    return nEnclosed;
}

// A pixel of the area where the striping starts: on its edge, and for an area that closes in
// many others, on its outer edge.
static int StartsBand(const PAGE_AREA* lpArea, int iLabel, int x, int y, int bOuterOnly) {
    const int Next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    const int w = lpArea->right - lpArea->left + 2;
    for (int n = 0; n < 4; n++) {
        const int nx = Next[n][0], ny = Next[n][1];
        if (PageAreaAt(nx, ny) == iLabel) continue;
        if (!bOuterOnly || OutsideArea[(ny - lpArea->top + 1) * w + (nx - lpArea->left + 1)]) return 1;
    }
    return 0;
}

// Stripes over every pixel of the area within the band of its edge: a sixth of the shorter
// side of the area's box, between BAND_PIXELS_NARROW and BAND_PIXELS; only its edge itself
// once it has been filled, so that the child sees the colour it was given.
static void StripeArea(int iArea, int W, int H) {
    const PAGE_AREA* lpArea = &lpPageAreas[iArea];
    const int iLabel = iArea + 1;
    const int nShorter = std::min(lpArea->right - lpArea->left, lpArea->bottom - lpArea->top);
    const int nBand =
        bHighlightThin ? 1 : std::max(BAND_PIXELS_NARROW, std::min(BAND_PIXELS, nShorter / BAND_SHARE));
    const int bOuterOnly = MarkOutside(lpArea, iLabel) >= ENCLOSED_MANY;
    for (int y = lpArea->top; y < lpArea->bottom; y++) {
        for (int x = lpArea->left; x < lpArea->right; x++) {
            if (PageAreaAt(x, y) != iLabel || !StartsBand(lpArea, iLabel, x, y, bOuterOnly)) continue;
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

// The page's yellow and black stripes in a band round the button, in the gap between the
// buttons: the button paints over the middle.
static BYTE ButtonBand[(96 + 2 * BUTTON_BAND_PIXELS + 3) * (46 + 2 * BUTTON_BAND_PIXELS)];
static struct {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[2];
} bmiButtonBand;

static void DrawButtonRing(HDC hdc) {
    if (!lpHighlightButton) return;
    const int x0 = lpHighlightButton->x - BUTTON_BAND_PIXELS, y0 = lpHighlightButton->y - BUTTON_BAND_PIXELS;
    const int w = lpHighlightButton->cx + 2 * BUTTON_BAND_PIXELS, h = lpHighlightButton->cy + 2 * BUTTON_BAND_PIXELS;
    const int nStride = (w + 3) & ~3;
    if ((size_t)nStride * h > sizeof ButtonBand) return;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            ButtonBand[(h - 1 - y) * nStride + x] = (BYTE)(((x0 + x + y0 + y) / STRIPE_PIXELS) % 2);
    SetPaletteDibHeader(&bmiButtonBand.bmiHeader, w, h, 2);
    bmiButtonBand.bmiColors[0] = RGBQUAD{0, 220, 255, 0};
    bmiButtonBand.bmiColors[1] = RGBQUAD{24, 24, 24, 0};
    StretchDIBits(hdc, x0, y0, w, h, 0, 0, w, h, ButtonBand, (const BITMAPINFO*)&bmiButtonBand, DIB_RGB_COLORS,
                  SRCCOPY);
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
    // The fill drew the page without the stripes; they come back thin, along its edge only,
    // until the next step.
    if (FillPageAt(lpArea->x, lpArea->y)) bHighlightThin = 1;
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
