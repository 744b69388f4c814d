// The MIDI output device: chosen by name, opened and prepared, closed again with the song.
#include "music/MidiMessages.h"

#include <cstring>

#include "music/Sequencer.h"
#include "state/Diagnostics.h"
#include "state/ProgramState.h"

MIDIMESSAGES MidiMessages;

static void ResetMidiMessagesState(void) { MidiMessages.ResetState(); }
static const int bMidiMessagesResetKept = KeepStateReset(ResetMidiMessagesState);

MIDIMESSAGES::MIDIMESSAGES() : uDeviceID(0), lpszFileName(NULL), hWndOwner(NULL) {
    memset(&objFile, 0, sizeof objFile);
    szFileName[0] = 0;
}

// A song may still be playing when the program ends without a deactivation: its timer must be
// gone before the song's memory is.
MIDIMESSAGES::~MIDIMESSAGES() {
    std::lock_guard<std::recursive_mutex> lock(mtxSong);
    StopMidiFile(&objFile);
    FreeMidiFile(&objFile);
}

void MIDIMESSAGES::ResetState() {
    std::lock_guard<std::recursive_mutex> lock(mtxSong);
    if (objFile.bTimerOn) StopMidiFile(&objFile);
    FreeMidiFile(&objFile);
    memset(&objFile, 0, sizeof objFile);
    uDeviceID = 0;
    lpszFileName = NULL;
    hWndOwner = NULL;
    szFileName[0] = 0;
}

void MIDIMESSAGES::FindMidiDevice() {
    UINT nDevices = midiOutGetNumDevs();
    for (UINT i = 0; i < nDevices; i++) {
        MIDIOUTCAPSA caps;
        if (midiOutGetDevCapsA(i, &caps, sizeof caps) != MMSYSERR_NOERROR) continue;
        caps.szPname[MAXPNAMELEN - 1] = 0;
        if (strstr(caps.szPname, "401") == NULL) {
            uDeviceID = i;
            return;
        }
    }
    uDeviceID = MIDI_MAPPER;
}

int MIDIMESSAGES::User_Opendevice(HWND hWnd) {
    std::lock_guard<std::recursive_mutex> lock(mtxSong);
    LogMessage("MIDIMESSAGES::User_Opendevice objFile.hMidiOut %i", (int)(INT_PTR)objFile.hMidiOut);
    hWndOwner = hWnd;
    if (objFile.hMidiOut != NULL) return 1;
    // A song left playing silently after a failed open reads the handle on the timer thread;
    // it is stopped before the handle changes (a new song replaces it anyway).
    StopMidiFile(&objFile);
    FindMidiDevice();
    objFile.hMidiOut = OpenMidiOut(uDeviceID);
    if (objFile.hMidiOut == NULL) {
        uDeviceID = (UINT)-2;
        return 0;
    }
    return 1;
}

int MIDIMESSAGES::User_Closedevice() {
    std::lock_guard<std::recursive_mutex> lock(mtxSong);
    if (objFile.hMidiOut == NULL) return 0;
    StopMidiFile(&objFile);
    midiOutClose(objFile.hMidiOut);
    FreeMidiFile(&objFile);
    objFile.hMidiOut = NULL;
    return 1;
}

HMIDIOUT OpenMidiOut(UINT uDeviceID) {
    HMIDIOUT hMidiOut = NULL;
    if (midiOutOpen(&hMidiOut, uDeviceID, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) return NULL;
    midiOutReset(hMidiOut);
    for (int iChannel = 0; iChannel < 16; iChannel++) {
        SendProgramChange(hMidiOut, (BYTE)iChannel, 0);
        Sleep(10);
    }
    return hMidiOut;
}

MMRESULT SendMidiMsg(HMIDIOUT hMidiOut, DWORD dwMessage) { return midiOutShortMsg(hMidiOut, dwMessage); }

MMRESULT SendChannelMsg(HMIDIOUT hMidiOut, BYTE bStatus, BYTE bChannel, BYTE bData1, BYTE bData2) {
    return SendMidiMsg(hMidiOut, (DWORD)(bStatus | bChannel) + (DWORD)bData1 * 256 + (DWORD)bData2 * 65536);
}

MMRESULT SendProgramChange(HMIDIOUT hMidiOut, BYTE bChannel, BYTE bProgram) {
    return SendChannelMsg(hMidiOut, 0xC0, bChannel, bProgram, 0);
}
