// Finding the effects among the resources, and playing them once or in a loop.
#include "music/Waves.h"

#include <cstring>

#include "state/ProgramState.h"

HGLOBAL hWaveRes[NUM_WAVES + 1];
LPVOID lpWave[NUM_WAVES + 1];

static void ResetWavesState(void) {
    std::memset(hWaveRes, 0, sizeof hWaveRes);
    std::memset(lpWave, 0, sizeof lpWave);
}
static const int bWavesResetKept = KeepStateReset(ResetWavesState);

// Returns 1 when every effect was found; a missing one only stays silent.
int LoadWaves(HINSTANCE hInstance) {
    int bAll = 1;
    for (int iId = 1; iId <= NUM_WAVES; iId++) {
        hWaveRes[iId] = NULL;
        lpWave[iId] = NULL;
        HRSRC hRes = FindResourceA(hInstance, MAKEINTRESOURCEA(iId), "WAVE");
        if (hRes)
            hWaveRes[iId] = LoadResource(hInstance, hRes);
        if (hWaveRes[iId])
            lpWave[iId] = LockResource(hWaveRes[iId]);
        if (!lpWave[iId])
            bAll = 0;
    }
    return bAll;
}

// An id without an image (out of range, or its resource missing) gives PlaySoundA no sound,
// which stops whatever effect is playing.
static LPCSTR WaveImage(int iId) {
    if (iId < 1 || iId > NUM_WAVES)
        return NULL;
    return (LPCSTR)lpWave[iId];
}

BOOL PlayWave(int iId) {
    return PlaySoundA(WaveImage(iId), NULL, SND_MEMORY | SND_ASYNC);
}

BOOL LoopWave(int iId) {
    return PlaySoundA(WaveImage(iId), NULL, SND_MEMORY | SND_ASYNC | SND_LOOP);
}

BOOL StopWave(void) {
    return PlaySoundA(NULL, NULL, 0);
}
