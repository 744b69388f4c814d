// The wipe: the page reset to blank paper in a diamond that grows from its centre, drawn frame by frame.
#include "colouring/ClearPage.h"

#include <cstring>

#include "colouring/FloodFill.h"
#include "colouring/PointQueue.h"
#include "music/Waves.h"
#include "page/PageFile.h"
#include "page/PageImage.h"
#include "state/ProgramState.h"

static const BYTE MASK_QUEUED = 225;
static const BYTE MASK_UNREACHED = 1;

// 1 while the wipe runs; FinishClearAtOnce sets bClearFinished, and the wipe stops at its next frame.
static int bClearRunning = 0;
static int bClearFinished = 0;

static void ResetClearPageState(void) {
    bClearRunning = 0;
    bClearFinished = 0;
}
static const int bClearPageResetKept = KeepStateReset(ResetClearPageState);

// What the whole wipe leaves: the lines on blank paper.
static void BlankAllButLines(void) {
    const size_t uSize = (size_t)bmiPage.bmiHeader.biWidth * bmiPage.bmiHeader.biHeight;
    for (size_t u = 0; u < uSize; ++u)
        if (lpDib[u] != PIXEL_LINE) lpDib[u] = PIXEL_BLANK;
}

void FinishClearAtOnce(void) {
    if (!bClearRunning || bClearFinished) return;
    BlankAllButLines();
    bClearFinished = 1;
}

void ClearPage(void) {
    const int W = bmiPage.bmiHeader.biWidth;
    const int H = bmiPage.bmiHeader.biHeight;
    if (W <= 0 || H <= 0 || !lpDib || !lpDibClear) return;

    std::memset(lpDibClear, MASK_UNREACHED, (size_t)W * H);
    StartAnimation(SND_CLEAR);

    // Every page is 660 x 460, whose centre is (330, 230); a smaller page starts at its own
    // centre so that no point outside it is ever addressed.
    int cx = 330, cy = 230;
    if (W < 331 || H < 231) {
        cx = W / 2;
        cy = H / 2;
    }
    int rx = cx, ry = cy;
    int bOutOfMemory = 0;
    bClearRunning = 1;
    bClearFinished = 0;
    POINT_QUEUE Queue(cx, cy);
    while (Queue.pHead && !bClearFinished) {
        while (Queue.pHead && cx + cy < rx + ry + 6 && !bOutOfMemory) {
            cx = Queue.pHead->x;
            cy = Queue.pHead->y;
            const int aNeighbours[4][2] = {{cx, cy - 1}, {cx, cy + 1}, {cx - 1, cy}, {cx + 1, cy}};
            const int aInside[4] = {cy - 1 >= 0, cy + 1 < H, cx - 1 >= 0, cx + 1 < W};
            for (int i = 0; i < 4; ++i) {
                if (!aInside[i]) continue;
                const int nx = aNeighbours[i][0], ny = aNeighbours[i][1];
                const size_t uOffset = (size_t)(H - 1 - ny) * W + nx;
                if (lpDibClear[uOffset] == MASK_QUEUED) continue;
                if (!Queue.Push(nx, ny)) {
                    bOutOfMemory = 1;
                    break;
                }
                lpDibClear[uOffset] = MASK_QUEUED;
                if (lpDib[uOffset] != PIXEL_LINE) lpDib[uOffset] = PIXEL_BLANK;
            }
            Queue.Pop();
        }
        rx = cx;
        ry = cy;
        dwNowTick = GetTickCount();
        AnimationFrame(SND_LONG_CLEAR);
        PumpOneMessage();
        if (bOutOfMemory) break;
    }
    // The animation could not go on; the page is cleared all the same.
    if (bOutOfMemory) BlankAllButLines();
    bClearRunning = 0;
    EndAnimation();
    Queue.RemoveAll();
}
