// Multimedia: the millisecond clock, multimedia timers, MIDI output and PlaySound.
// Served by src/platform/mm/; the classic names, types and results.
#pragma once
#include "platform/win32/types.h"

#define MMSYSERR_NOERROR 0
#define MMSYSERR_ERROR 1
#define MMSYSERR_BADDEVICEID 2
#define MMSYSERR_ALLOCATED 4
#define MMSYSERR_INVALHANDLE 5
#define MMSYSERR_NODRIVER 6
#define MMSYSERR_NOMEM 7
#define MMSYSERR_INVALPARAM 11
#define TIMERR_NOERROR 0
#define TIMERR_NOCANDO 97

// Clock and multimedia timers
typedef struct timecaps_tag {
    UINT wPeriodMin;
    UINT wPeriodMax;
} TIMECAPS, *LPTIMECAPS;
typedef void(CALLBACK* LPTIMECALLBACK)(UINT uTimerID, UINT uMsg, DWORD_PTR dwUser, DWORD_PTR dw1, DWORD_PTR dw2);
#define TIME_ONESHOT 0x0000
#define TIME_PERIODIC 0x0001
#define TIME_CALLBACK_FUNCTION 0x0000
#define TIME_KILL_SYNCHRONOUS 0x0100
DWORD timeGetTime(void);
MMRESULT timeGetDevCaps(LPTIMECAPS ptc, UINT cbtc);
MMRESULT timeBeginPeriod(UINT uPeriod);
MMRESULT timeEndPeriod(UINT uPeriod);
MMRESULT timeSetEvent(UINT uDelay, UINT uResolution, LPTIMECALLBACK fptc, DWORD_PTR dwUser, UINT fuEvent);
MMRESULT timeKillEvent(UINT uTimerID);
// This platform's own addition: the owner of a periodic timer who knows that its next uPeriods
// periods hold nothing for it lets them pass without a callback. The callback after them comes
// at the deadline it would have had anyway (the timer keeps its grid). Any thread, the
// timer's own callback included; MMSYSERR_INVALPARAM for an unknown or one-shot timer.
MMRESULT timeSkipPeriods(UINT uTimerID, UINT uPeriods);

// MIDI output
#define MAXPNAMELEN 32
typedef struct tagMIDIOUTCAPSA {
    WORD wMid;
    WORD wPid;
    UINT vDriverVersion;
    CHAR szPname[MAXPNAMELEN];
    WORD wTechnology;
    WORD wVoices;
    WORD wNotes;
    WORD wChannelMask;
    DWORD dwSupport;
} MIDIOUTCAPSA, *LPMIDIOUTCAPSA;
#define MOD_MIDIPORT 1
#define MOD_SYNTH 2
#define MOD_SWSYNTH 7
#define MIDI_MAPPER ((UINT)-1)
#define CALLBACK_NULL 0x00000000L
typedef HMIDIOUT* LPHMIDIOUT;
UINT midiOutGetNumDevs(void);
MMRESULT midiOutGetDevCapsA(UINT_PTR uDeviceID, LPMIDIOUTCAPSA pmoc, UINT cbmoc);
MMRESULT midiOutOpen(LPHMIDIOUT phmo, UINT uDeviceID, DWORD_PTR dwCallback, DWORD_PTR dwInstance, DWORD fdwOpen);
MMRESULT midiOutShortMsg(HMIDIOUT hmo, DWORD dwMsg);
MMRESULT midiOutReset(HMIDIOUT hmo);
MMRESULT midiOutClose(HMIDIOUT hmo);

// PlaySound
#define SND_SYNC 0x0000
#define SND_ASYNC 0x0001
#define SND_NODEFAULT 0x0002
#define SND_MEMORY 0x0004
#define SND_LOOP 0x0008
#define SND_NOSTOP 0x0010
#define SND_RESOURCE 0x00040004L
// The wave output's volume: the low word the left channel, the high word the right, 0 to
// 0xFFFF. Given no handle (there is one output) it is the level of everything the program
// plays, the effects and the music; the louder channel counts.
MMRESULT waveOutSetVolume(HWAVEOUT hwo, DWORD dwVolume);
BOOL PlaySoundA(LPCSTR pszSound, HMODULE hmod, DWORD fdwSound);
#define PlaySound PlaySoundA
