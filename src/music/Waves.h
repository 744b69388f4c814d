// The sound effects: the NUM_WAVES WAVE resources, located once at start-up and played from
// that memory.
#pragma once
#include "platform/win32.h"

#define NUM_WAVES 41

// Resource ids of the effects.
#define SND_FILL_FIRST 1   // the fill's opening sounds, 1 to 34, drawn by PickSoundId
#define SND_FILL_LAST 34
#define SND_LONG_FILL 35   // looped while a long fill runs
#define SND_LONG_CLEAR 36  // looped while a long clear runs
#define SND_CLEAR 37       // the start of a clear
#define SND_CLICK 38       // a click on a family tab or a swatch
#define SND_UNDO 39        // a fill or a clear taken back
#define SND_REDO 40        // and done again
#define SND_SHUTTER 41     // the picture saved

// Indexed by resource id; entry 0 and any effect that is missing stay null.
extern HGLOBAL hWaveRes[NUM_WAVES + 1];
extern LPVOID lpWave[NUM_WAVES + 1];

int LoadWaves(HINSTANCE hInstance);
BOOL PlayWave(int iId);
BOOL LoopWave(int iId);
BOOL StopWave(void);
