// Dwell clicking: the pointer watched on a timer of the main window (its ticks come in every
// modal loop too, so dialogs are clicked the same way), the ring a small window laid over
// everything, the click made as the mouse's own.
#include "colouring/Dwell.h"

#include <cmath>
#include <cstdlib>

#include "colouring/Scanning.h"
#include "furniture/BitmapHelpers.h"
#include "page/PageFile.h"
#include "page/PageImage.h"
#include "page/PageList.h"
#include "page/Palette.h"
#include "state/Instance.h"
#include "state/ProgramState.h"
#include "state/Screen.h"
#include "state/Settings.h"

#define DWELL_RING_CLASS "TwellDwellRing"
// The colour the ring's window shows through; the ring itself never uses it.
#define DWELL_RING_KEY RGB(255, 0, 255)

POINT ptDwell = {0, 0};
DWORD dwDwellSince = 0;
int bDwellClicked = 0;
int bDwellPointerFound = 0;
DWELL_VIEW dvDwell = {NULL, 0, 0, 0};
HWND hWndDwellRing = NULL;
int iDwellRingFill = 0;

static int bDwellRunning = 0;
static int bRingClassRegistered = 0;
static BYTE RingPixels[DWELL_RING_PIXELS * DWELL_RING_PIXELS];
static struct {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[4];
} bmiRing;

static void ResetDwellState(void) {
    ptDwell = POINT{0, 0};
    dwDwellSince = 0;
    bDwellClicked = 0;
    bDwellPointerFound = 0;
    dvDwell = DWELL_VIEW{NULL, 0, 0, 0};
    hWndDwellRing = NULL;
    iDwellRingFill = 0;
    bDwellRunning = 0;
    bRingClassRegistered = 0;
}
static const int bDwellResetKept = KeepStateReset(ResetDwellState);

#define RING_CLEAR 0
#define RING_RIM 1
#define RING_EMPTY 2
#define RING_FULL 3

// A ring of the page's yellow on black, full from twelve o'clock clockwise, with a white rim
// so that it shows on dark colours too.
static void DrawRing(HDC hdc) {
    const double dCentre = (DWELL_RING_PIXELS - 1) / 2.0;
    const double dOuter = DWELL_RING_PIXELS / 2.0 - 1, dInner = dOuter - 9;
    const double dFull = iDwellRingFill / 1000.0;
    for (int y = 0; y < DWELL_RING_PIXELS; y++) {
        for (int x = 0; x < DWELL_RING_PIXELS; x++) {
            const double dx = x - dCentre, dy = y - dCentre;
            const double d = std::sqrt(dx * dx + dy * dy);
            BYTE v = RING_CLEAR;
            if (d <= dOuter && d >= dInner) {
                if (d > dOuter - 1.5 || d < dInner + 1.5) {
                    v = RING_RIM;
                } else {
                    double dAngle = std::atan2(dx, -dy) / (2 * 3.14159265358979);
                    if (dAngle < 0) dAngle += 1;
                    v = dAngle < dFull ? RING_FULL : RING_EMPTY;
                }
            }
            RingPixels[(DWELL_RING_PIXELS - 1 - y) * DWELL_RING_PIXELS + x] = v;
        }
    }
    SetPaletteDibHeader(&bmiRing.bmiHeader, DWELL_RING_PIXELS, DWELL_RING_PIXELS, 4);
    bmiRing.bmiColors[RING_CLEAR] = RGBQUAD{255, 0, 255, 0};
    bmiRing.bmiColors[RING_RIM] = RGBQUAD{255, 255, 255, 0};
    bmiRing.bmiColors[RING_EMPTY] = RGBQUAD{24, 24, 24, 0};
    bmiRing.bmiColors[RING_FULL] = RGBQUAD{0, 220, 255, 0};
    StretchDIBits(hdc, 0, 0, DWELL_RING_PIXELS, DWELL_RING_PIXELS, 0, 0, DWELL_RING_PIXELS, DWELL_RING_PIXELS,
                  RingPixels, (const BITMAPINFO*)&bmiRing, DIB_RGB_COLORS, SRCCOPY);
}

static LRESULT CALLBACK DwellRingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hWnd, &ps);
        DrawRing(hdc);
        EndPaint(hWnd, &ps);
        return 0;
    }
    if (message == WM_ERASEBKGND) return 1;
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

static void HideRing(void) {
    if (!hWndDwellRing) return;
    DestroyWindow(hWndDwellRing);
    hWndDwellRing = NULL;
}

// The ring's window is made anew each time it is shown, so that it lies over whatever window
// came meanwhile (a dialog); the pointer passes through it.
static void ShowRing(int iFill) {
    iDwellRingFill = iFill;
    if (hWndDwellRing) {
        InvalidateRect(hWndDwellRing, NULL, FALSE);
        return;
    }
    if (!bRingClassRegistered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DwellRingProc;
        wc.hInstance = hInst;
        wc.lpszClassName = DWELL_RING_CLASS;
        bRingClassRegistered = RegisterClassA(&wc) != 0;
    }
    hWndDwellRing = CreateWindowExA(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST | WS_EX_NOACTIVATE,
                                    DWELL_RING_CLASS, "", WS_POPUP | WS_DISABLED,
                                    ptDwell.x - DWELL_RING_PIXELS / 2, ptDwell.y - DWELL_RING_PIXELS / 2,
                                    DWELL_RING_PIXELS, DWELL_RING_PIXELS, hWndMain, NULL, hInst, NULL);
    if (!hWndDwellRing) return;
    SetLayeredWindowAttributes(hWndDwellRing, DWELL_RING_KEY, 0, LWA_COLORKEY);
    ShowWindow(hWndDwellRing, SW_SHOWNOACTIVATE);
}

void StartDwell(void) {
    if (iDwellTime <= 0) {
        StopDwell();
        return;
    }
    if (!hWndMain) return;
    bDwellPointerFound = GetCursorPos(&ptDwell);
    dwDwellSince = GetTickCount();
    // Where the pointer is at the start is where it was left: it has not come to rest there.
    bDwellClicked = 1;
    GetAsyncKeyState(VK_LBUTTON);
    bDwellRunning = SetTimer(hWndMain, TIMER_DWELL, DWELL_TICK_MS, NULL) != 0;
}

void StopDwell(void) {
    HideRing();
    if (bDwellRunning && hWndMain) KillTimer(hWndMain, TIMER_DWELL);
    bDwellRunning = 0;
}

static DWELL_VIEW DwellViewAt(POINT pt) {
    DWELL_VIEW dv = {WindowFromPoint(pt), iScreenState, iPage, -1};
    const int W = bmiPage.bmiHeader.biWidth, H = bmiPage.bmiHeader.biHeight;
    const int x = pt.x - PAGE_LEFT, y = pt.y - PAGE_TOP;
    if (iScreenState == SCREEN_PAGE && lpDib && x >= 0 && y >= 0 && x < W && y < H) dv.iPixel = lpDib[(H - 1 - y) * W + x];
    return dv;
}

void RestartDwell(void) {
    dwDwellSince = GetTickCount();
    HideRing();
}

int DwellTakesClick(POINT pt) {
    HWND hWnd = WindowFromPoint(pt);
    if (!hWnd) return 0;
    char szClass[16];
    if (GetClassNameA(hWnd, szClass, sizeof szClass) && lstrcmpiA(szClass, "button") == 0) return 1;
    if (hWnd != hWndMain || iScreenState != SCREEN_PAGE) return 0;
    // While scanning a click anywhere is the switch.
    if (IsScanning()) return 1;
    const int W = bmiPage.bmiHeader.biWidth, H = bmiPage.bmiHeader.biHeight;
    const int x = pt.x - PAGE_LEFT, y = pt.y - PAGE_TOP;
    if (!lpDib || x < 0 || y < 0 || x >= W || y >= H) return 0;
    BYTE v = lpDib[(H - 1 - y) * W + x];
    return v != PIXEL_LINE && v != (BYTE)iColor;
}

void DwellTick(void) {
    if (iDwellTime <= 0) {
        StopDwell();
        return;
    }
    POINT pt;
    const DWORD dwNow = GetTickCount();
    if (!GetCursorPos(&pt)) return;
    // Found lying there (the window came up under it): the child has not pointed at anything.
    if (!bDwellPointerFound) {
        bDwellPointerFound = 1;
        ptDwell = pt;
        bDwellClicked = 1;
    }
    // A new screen, page or dialog under the pointer, or a change of what it shows: the child
    // must see it for the whole rest before it is clicked.
    const DWELL_VIEW dv = DwellViewAt(pt);
    if (dv.hWnd != dvDwell.hWnd || dv.iScreen != dvDwell.iScreen || dv.iPage != dvDwell.iPage ||
        dv.iPixel != dvDwell.iPixel) {
        dvDwell = dv;
        dwDwellSince = dwNow;
        HideRing();
    }
    // A click of the child's own (or one held down) is a click too: the pointer must move on.
    if (GetAsyncKeyState(VK_LBUTTON) & 0x8001) {
        bDwellClicked = 1;
        ptDwell = pt;
        HideRing();
        return;
    }
    if (std::abs(pt.x - ptDwell.x) > DWELL_SLOP_PIXELS || std::abs(pt.y - ptDwell.y) > DWELL_SLOP_PIXELS) {
        ptDwell = pt;
        dwDwellSince = dwNow;
        bDwellClicked = 0;
        HideRing();
        return;
    }
    // Nothing here takes a click now (or a fill is under way): the rest counts from when it does.
    if (bDwellClicked || bOperationRunning || !DwellTakesClick(pt)) {
        dwDwellSince = dwNow;
        HideRing();
        return;
    }
    const DWORD dwRested = dwNow - dwDwellSince;
    if (dwRested >= (DWORD)iDwellTime) {
        HideRing();
        bDwellClicked = 1;
        mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
        mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
        // The click just made is the one the next tick would otherwise take for the child's.
        GetAsyncKeyState(VK_LBUTTON);
        return;
    }
    if (dwRested >= DWELL_RING_DELAY_MS) ShowRing((int)(dwRested * 1000 / (DWORD)iDwellTime));
}
