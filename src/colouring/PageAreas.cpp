// One labelling pass over the page: each pixel that is not a line is given the number of its
// area, the areas numbered in the order a reader meets them.
#include "colouring/PageAreas.h"

#include <cstring>

#include "page/PageFile.h"
#include "page/PageImage.h"
#include "state/ProgramState.h"

// Top-down, one int a pixel: 0 a line or a skipped area, else the area's number + 1.
static int AreaLabels[PAGE_IMAGE_BYTES];
// The lines the labels were made for (1 a line), top-down, and their size.
static BYTE LabelledLines[PAGE_IMAGE_BYTES];
static int wLabelled = -1, hLabelled = -1;
// The labelling's own queue of pixel offsets, and the areas found.
static int PixelQueue[PAGE_IMAGE_BYTES];
static PAGE_AREA AreaTable[PAGE_IMAGE_BYTES / MIN_AREA_PIXELS + 1];

PAGE_AREA* lpPageAreas = AreaTable;
int nPageAreas = 0;
int nPageLabellings = 0;

static void ResetPageAreasState(void) {
    lpPageAreas = AreaTable;
    nPageAreas = 0;
    nPageLabellings = 0;
    wLabelled = hLabelled = -1;
}
static const int bPageAreasResetKept = KeepStateReset(ResetPageAreasState);

static int LinesChanged(int W, int H) {
    if (W != wLabelled || H != hLabelled) return 1;
    for (int y = 0; y < H; y++) {
        const BYTE* lpRow = lpDib + (H - 1 - y) * W;
        const BYTE* lpLines = LabelledLines + y * W;
        for (int x = 0; x < W; x++)
            if ((lpRow[x] == PIXEL_LINE) != lpLines[x]) return 1;
    }
    return 0;
}

// Grows one area from its first pixel, breadth-first, labelling as it goes.
static void LabelArea(int iStart, int iLabel, int W, int H, PAGE_AREA* lpArea) {
    int nHead = 0, nTail = 0;
    PixelQueue[nTail++] = iStart;
    AreaLabels[iStart] = iLabel;
    lpArea->x = lpArea->left = lpArea->right = iStart % W;
    lpArea->y = lpArea->top = lpArea->bottom = iStart / W;
    while (nHead < nTail) {
        int i = PixelQueue[nHead++];
        int x = i % W, y = i / W;
        if (x < lpArea->left) lpArea->left = x;
        if (x > lpArea->right) lpArea->right = x;
        if (y > lpArea->bottom) lpArea->bottom = y;
        const int Next[4] = {x > 0 ? i - 1 : -1, x < W - 1 ? i + 1 : -1, y > 0 ? i - W : -1, y < H - 1 ? i + W : -1};
        for (int n = 0; n < 4; n++) {
            int j = Next[n];
            if (j < 0 || AreaLabels[j] != 0 || LabelledLines[j]) continue;
            AreaLabels[j] = iLabel;
            PixelQueue[nTail++] = j;
        }
    }
    lpArea->right++;
    lpArea->bottom++;
    lpArea->nPixels = nTail;
}

int EnsurePageAreas(void) {
    const int W = lpDib ? (int)bmiPage.bmiHeader.biWidth : 0;
    const int H = lpDib ? (int)bmiPage.bmiHeader.biHeight : 0;
    if (W <= 0 || H <= 0 || (long)W * H > PAGE_IMAGE_BYTES) {
        int bHad = wLabelled != 0;
        nPageAreas = 0;
        wLabelled = hLabelled = 0;
        nPageLabellings += bHad;
        return bHad;
    }
    if (!LinesChanged(W, H)) return 0;
    for (int y = 0; y < H; y++) {
        const BYTE* lpRow = lpDib + (H - 1 - y) * W;
        for (int x = 0; x < W; x++) LabelledLines[y * W + x] = lpRow[x] == PIXEL_LINE;
    }
    std::memset(AreaLabels, 0, sizeof(int) * (size_t)W * H);
    nPageAreas = 0;
    // An area too small to keep is marked -1 while the pass runs, so that it is grown once.
    for (int i = 0; i < W * H; i++) {
        if (AreaLabels[i] != 0 || LabelledLines[i]) continue;
        PAGE_AREA* lpArea = &AreaTable[nPageAreas];
        const int iLabel = nPageAreas + 1;
        LabelArea(i, iLabel, W, H, lpArea);
        if (lpArea->nPixels >= MIN_AREA_PIXELS) {
            nPageAreas++;
            continue;
        }
        for (int y = lpArea->top; y < lpArea->bottom; y++)
            for (int x = lpArea->left; x < lpArea->right; x++)
                if (AreaLabels[y * W + x] == iLabel) AreaLabels[y * W + x] = -1;
    }
    for (int i = 0; i < W * H; i++)
        if (AreaLabels[i] < 0) AreaLabels[i] = 0;
    wLabelled = W;
    hLabelled = H;
    nPageLabellings++;
    return 1;
}

int PageAreaAt(int x, int y) {
    if (x < 0 || y < 0 || x >= wLabelled || y >= hLabelled) return 0;
    return AreaLabels[y * wLabelled + x];
}
