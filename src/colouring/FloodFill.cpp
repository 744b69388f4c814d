// The flood fill: breadth-first from the clicked point, drawn as it grows, with the sounds
// and the frame clock it shares with the wipe.
#include "colouring/FloodFill.h"

#include "colouring/PointQueue.h"
#include "colouring/RandomGen.h"
#include "music/Waves.h"
#include "page/PageFile.h"
#include "page/PageImage.h"
#include "state/Instance.h"
#include "state/ProgramState.h"
#include "state/Screen.h"

DWORD dwLastTick = 0;
DWORD dwNowTick = 0;
DWORD dwLongSoundAt = 0;
int bLongSound = 0;

static void ResetFloodFillState(void) {
    dwLastTick = 0;
    dwNowTick = 0;
    dwLongSoundAt = 0;
    bLongSound = 0;
}
static const int bFloodFillResetKept = KeepStateReset(ResetFloodFillState);

void DrawPageFrame(void) {
    HDC hdc = GetDC(hWndMain);
    DrawPage(hdc);
    ReleaseDC(hWndMain, hdc);
}

void PumpOneMessage(void) {
    MSG msg;
    if (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void StartAnimation(int iOpeningSound) {
    PlayWave(iOpeningSound);
    bLongSound = 0;
    DWORD t = GetTickCount();
    dwLastTick = dwNowTick = t;
    dwLongSoundAt = t + 450;
}

void AnimationFrame(int iLoopSound) {
    while (dwNowTick - dwLastTick < 1) dwNowTick = GetTickCount();
    dwLastTick = dwNowTick;
    if (!bLongSound && dwNowTick > dwLongSoundAt) {
        LoopWave(iLoopSound);
        bLongSound = 1;
    }
    DrawPageFrame();
}

void EndAnimation(void) {
    DrawPageFrame();
    if (bLongSound) StopWave();
}

// The fill under way (null when none), so that the end of the session can finish it.
static POINT_QUEUE* pFillQueue = NULL;
static BYTE bFillColour = 0;
static int bFillOutOfMemory = 0;

static void ResetFillUnderWayState(void) {
    pFillQueue = NULL;
    bFillColour = 0;
    bFillOutOfMemory = 0;
}
static const int bFillUnderWayResetKept = KeepStateReset(ResetFillUnderWayState);

// Paints and queues the unpainted neighbours of the queue's first point, and drops it. A point
// that cannot be queued ends the fill with what is painted so far.
static void FillFromHead(POINT_QUEUE& Queue) {
    const int W = bmiPage.bmiHeader.biWidth;
    const int H = bmiPage.bmiHeader.biHeight;
    const int px = Queue.pHead->x;
    const int py = Queue.pHead->y;
    const int aNeighbours[4][2] = {{px, py - 1}, {px, py + 1}, {px - 1, py}, {px + 1, py}};
    const int aInside[4] = {py - 1 >= 0, py + 1 < H, px - 1 >= 0, px + 1 < W};
    for (int i = 0; i < 4; ++i) {
        if (!aInside[i]) continue;
        const int nx = aNeighbours[i][0], ny = aNeighbours[i][1];
        BYTE* pPixel = lpDib + (H - 1 - ny) * W + nx;
        if (*pPixel == PIXEL_LINE || *pPixel == bFillColour) continue;
        if (!Queue.Push(nx, ny)) {
            bFillOutOfMemory = 1;
            break;
        }
        *pPixel = bFillColour;
    }
    Queue.Pop();
}

void FloodFill(int x, int y, int iColour) {
    StartAnimation(PickSoundId(1, 34));
    int nSinceRedraw = 0;

    POINT_QUEUE Queue(x, y);
    pFillQueue = &Queue;
    bFillColour = (BYTE)iColour;
    bFillOutOfMemory = 0;
    while (Queue.pHead && !bFillOutOfMemory) {
        FillFromHead(Queue);
        dwNowTick = GetTickCount();
        if (++nSinceRedraw > 2500) {
            nSinceRedraw = 0;
            AnimationFrame(SND_LONG_FILL);
        }
        PumpOneMessage();
    }
    pFillQueue = NULL;
    EndAnimation();
    Queue.RemoveAll();
}

void FinishFillAtOnce(void) {
    if (!pFillQueue) return;
    while (pFillQueue->pHead && !bFillOutOfMemory) FillFromHead(*pFillQueue);
}
