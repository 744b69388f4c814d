// The flood fill, and the frame timing the fill and the wipe share.
#pragma once
#include "platform/win32.h"

extern DWORD dwLastTick;
extern DWORD dwNowTick;
extern DWORD dwLongSoundAt;
extern int bLongSound;

void FloodFill(int x, int y, int iColour);
// Called from inside a running fill (a message it pumped): paints everything the fill has
// still to reach, with no frame and no sound, so that the page holds the fill's whole result.
// The fill then ends at its next look at the queue. Does nothing when no fill runs.
void FinishFillAtOnce(void);

// Draws the page straight onto the main window (an animation frame).
void DrawPageFrame(void);
// The timing and sounds that the fill and the wipe share: the opening sound and the clock at
// the start; at each frame, the wait for the next clock tick, the switch to the looping sound
// once 450 ms have passed, and the page drawn; at the end, the last frame and the loop stopped.
void StartAnimation(int iOpeningSound);
void AnimationFrame(int iLoopSound);
void EndAnimation(void);
// Takes at most one message of any kind from the queue and dispatches it.
void PumpOneMessage(void);
