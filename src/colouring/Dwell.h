// Clicking by resting the pointer, for children who point with their head or their eyes: when
// the pointer rests, within a few pixels, on something that takes a click (a page area, a
// swatch, a tab, a button, a dialog's button), a ring round it fills over iDwellTime and then
// it clicks there. It clicks once: the pointer must move away before it can click again, and
// moving on before the ring is full cancels it. Off while iDwellTime is 0.
#pragma once
#include "platform/win32.h"

#define TIMER_DWELL 3
#define DWELL_TICK_MS 50
// How far the pointer may wander (a head pointer is never quite still) and still rest.
#define DWELL_SLOP_PIXELS 6
// A pause shorter than this shows no ring: the pointer is only slowing down on its way.
#define DWELL_RING_DELAY_MS 150
#define DWELL_RING_PIXELS 48

// What the child sees under the pointer: a rest counts only while this stays the same.
typedef struct {
    HWND hWnd;
    int iScreen;
    int iPage;
    int iPixel;
} DWELL_VIEW;

// Where the pointer rests and since when; 1 after a click until the pointer moves away, and
// from the start until it has moved at all.
extern POINT ptDwell;
extern DWORD dwDwellSince;
extern int bDwellClicked;
// 0 until the pointer's position is known: where it is first seen is no arrival.
extern int bDwellPointerFound;
extern DWELL_VIEW dvDwell;
// The ring shown (null when none) and how full it is, 0 to 1000.
extern HWND hWndDwellRing;
extern int iDwellRingFill;

// Starts (or stops) watching the pointer as the setting says, once the main window exists.
void StartDwell(void);
void StopDwell(void);
// What is shown has changed under the pointer (a fill or a wipe has ended): the rest begins anew.
void RestartDwell(void);
// The watch's tick: the ring filled on, the click made when it is full.
void DwellTick(void);
// 1 when a click at the screen point would do something.
int DwellTakesClick(POINT pt);
