// The sequencer. MidiTimerProc runs on the multimedia timer thread; everything else on the UI
// thread, except that the restart at the end of a pass runs User_Playfile on the timer thread.
#include "music/Sequencer.h"

#include <cstdio>
#include <cstring>

#include "music/MidiMessages.h"

// Every read goes through here: the check at load time and these readers disagree on a few
// lengths, so a file that passed it may still ask for bytes past the end. It gets none, and the
// track ends there.
static BYTE NextTrackByte(LPMIDITRACK lpTrack) {
    if (lpTrack->lpCursor < lpTrack->lpData + lpTrack->dwLength) return *lpTrack->lpCursor++;
    lpTrack->bEnded = 1;
    return 0;
}

static void SkipTrackBytes(LPMIDITRACK lpTrack, DWORD dwCount) {
    DWORD dwLeft = (DWORD)(lpTrack->lpData + lpTrack->dwLength - lpTrack->lpCursor);
    if (dwCount > dwLeft) {
        lpTrack->lpCursor += dwLeft;
        lpTrack->bEnded = 1;
        return;
    }
    lpTrack->lpCursor += dwCount;
}

DWORD GetVarLen(LPMIDITRACK lpTrack) {
    DWORD dwValue = 0;
    BYTE bByte;
    do {
        bByte = NextTrackByte(lpTrack);
        if (lpTrack->bEnded) return dwValue;
        dwValue = (dwValue << 7) | (bByte & 0x7F);
    } while (bByte & 0x80);
    return dwValue;
}

DWORD GetTempo(LPMIDITRACK lpTrack) {
    DWORD dwTempo = NextTrackByte(lpTrack);
    dwTempo = (dwTempo << 8) | NextTrackByte(lpTrack);
    dwTempo = (dwTempo << 8) | NextTrackByte(lpTrack);
    return dwTempo;
}

BOOL PlayTrackEvent(LPMIDIFILE lpFile, int iTrack) {
    LPMIDITRACK lpTrack = &lpFile->lpTracks[iTrack];
    BYTE bFirst = NextTrackByte(lpTrack);
    if (lpTrack->bEnded) return 1;

    if (bFirst == 0xFF) {
        BYTE bType = NextTrackByte(lpTrack);
        DWORD dwLength = GetVarLen(lpTrack);
        if (lpTrack->bEnded) return 1;
        if (bType == 0x2F) {
            lpTrack->bEnded = 1;
        } else if (bType == 0x51) {
            DWORD dwTempo = GetTempo(lpTrack);
            if (!lpTrack->bEnded) lpFile->dwTempo = (LONG)dwTempo;
        } else {
            SkipTrackBytes(lpTrack, dwLength);
        }
        return lpTrack->bEnded;
    }
    if (bFirst >= 0xF0) {
        SkipTrackBytes(lpTrack, GetVarLen(lpTrack));
        return lpTrack->bEnded;
    }

    BYTE bData1 = bFirst;
    if (bFirst >= 0x80) {
        lpTrack->bStatus = bFirst;
        bData1 = NextTrackByte(lpTrack);
    }
    BYTE bData2 = 0;
    if ((lpTrack->bStatus >> 4) != 0xC && (lpTrack->bStatus >> 4) != 0xD) bData2 = NextTrackByte(lpTrack);
    if (lpTrack->bEnded) return 1;
    midiOutShortMsg(lpFile->hMidiOut, (DWORD)lpTrack->bStatus | ((DWORD)bData1 << 8) | ((DWORD)bData2 << 16));
    return 0;
}

void RewindMidiFile(LPMIDIFILE lpFile) {
    lpFile->dwTempo = 500000;
    for (int i = 0; i < lpFile->nTracks; i++) {
        LPMIDITRACK lpTrack = &lpFile->lpTracks[i];
        lpTrack->lpCursor = lpTrack->lpData;
        lpTrack->bStarted = 0;
        lpTrack->bEnded = 0;
        lpTrack->fWait = 0;
    }
}

void StopMidiFile(LPMIDIFILE lpFile) {
    if (lpFile->bTimerOn != 1) return;
    // Returns only once no callback of this timer runs (at once when called from that callback).
    timeKillEvent(lpFile->uTimerID);
    timeEndPeriod(lpFile->uPeriod);
    midiOutReset(lpFile->hMidiOut);
    Sleep(10);
    lpFile->bTimerOn = 0;
}

// Ticks in one timer period at the current tempo, from the fields as they are now.
static double TicksPerPeriod(LPMIDIFILE lpFile) {
    return 1000.0 * lpFile->uPeriod * lpFile->nDivision / lpFile->dwTempo;
}

// Periods from now until the first one in which some running track's countdown reaches its
// next event, counted down exactly as the callbacks would; at most kMaxSkip + 1. Nothing plays
// in between, so the tempo, and with it the ticks per period, stays as it is now.
static const UINT kMaxSkip = 1000;

static UINT PeriodsToNextEvent(LPMIDIFILE lpFile) {
    double k = TicksPerPeriod(lpFile);
    UINT uBest = kMaxSkip + 1;
    for (int i = 0; i < lpFile->nTracks; i++) {
        LPMIDITRACK lpTrack = &lpFile->lpTracks[i];
        if (lpTrack->bEnded) continue;
        if (!lpTrack->bStarted) return 1;
        double fWait = lpTrack->fWait;
        UINT n = 0;
        while (fWait > 0 && n < uBest) {
            fWait -= k;
            n++;
        }
        if (n < uBest) uBest = n;
        if (uBest <= 1) return 1;
    }
    return uBest;
}

void CALLBACK MidiTimerProc(UINT uTimerID, UINT uMsg, DWORD_PTR dwUser, DWORD_PTR dw1, DWORD_PTR dw2) {
    LPMIDIFILE lpFile = (LPMIDIFILE)dwUser;
    // The periods the timer let pass held no event: their countdown, with the tempo of then,
    // before anything of this period plays.
    for (; lpFile->uSkipped > 0; lpFile->uSkipped--) {
        for (int i = 0; i < lpFile->nTracks; i++) {
            LPMIDITRACK lpTrack = &lpFile->lpTracks[i];
            if (!lpTrack->bEnded && lpTrack->bStarted) lpTrack->fWait -= TicksPerPeriod(lpFile);
        }
    }
    int nRunning = 0;
    for (int i = 0; i < lpFile->nTracks; i++) {
        LPMIDITRACK lpTrack = &lpFile->lpTracks[i];
        if (lpTrack->bEnded) continue;
        nRunning++;
        if (!lpTrack->bStarted) {
            lpTrack->fWait = GetVarLen(lpTrack);
            lpTrack->bStarted = 1;
        } else {
            lpTrack->fWait -= TicksPerPeriod(lpFile);
        }
        if (lpTrack->bEnded) {
            nRunning--;
            continue;
        }
        while (lpTrack->fWait <= 0) {
            if (PlayTrackEvent(lpFile, i)) {
                nRunning--;
                break;
            }
            lpTrack->fWait += GetVarLen(lpTrack);
            if (lpTrack->bEnded) {
                nRunning--;
                break;
            }
        }
    }
    // The timer thread sleeps through the periods in which nothing is due, instead of waking
    // every millisecond of a long note.
    if (nRunning > 0) {
        UINT uPeriods = PeriodsToNextEvent(lpFile);
        if (uPeriods > 1 && timeSkipPeriods(uTimerID, uPeriods - 1) == MMSYSERR_NOERROR) lpFile->uSkipped = uPeriods - 1;
        return;
    }

    // A stop or start on the UI thread holds the lock and cancels this timer itself: leave the
    // song to it. Otherwise the next pass starts here; nothing of the old song is touched after.
    if (!MidiMessages.mtxSong.try_lock()) return;
    timeKillEvent(uTimerID);
    MidiMessages.User_Playfile(NULL);
    MidiMessages.mtxSong.unlock();
}

int MIDIMESSAGES::User_Playfile(LPCSTR lpszPath) {
    std::lock_guard<std::recursive_mutex> lock(mtxSong);
    LPCSTR lpszLoad = lpszPath != NULL ? lpszPath : lpszFileName;
    if (lpszLoad == NULL || strlen(lpszLoad) >= sizeof szFileName) return 0;

    MIDIFILE objScratch;
    memset(&objScratch, 0, sizeof objScratch);
    objScratch.hMidiOut = objFile.hMidiOut;
    if (LoadMidiFile(lpszLoad, &objScratch) != NULL) return 0;
    if (lpszPath != NULL && lpszPath != szFileName) {
        strcpy(szFileName, lpszPath);
        lpszFileName = szFileName;
    }

    StopMidiFile(&objFile);
    FreeMidiFile(&objFile);
    objFile = objScratch;

    TIMECAPS tc;
    timeGetDevCaps(&tc, sizeof tc);
    objFile.uPeriod = tc.wPeriodMin;
    RewindMidiFile(&objFile);
    timeBeginPeriod(objFile.uPeriod);
    objFile.bTimerOn = 1;
    objFile.uTimerID = timeSetEvent(objFile.uPeriod, 0, MidiTimerProc, (DWORD_PTR)&objFile, TIME_PERIODIC);
    return 1;
}
