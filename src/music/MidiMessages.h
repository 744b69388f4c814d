// The MIDI output device and the song that plays on it.
#pragma once
#include <mutex>

#include "music/MidiFile.h"
#include "platform/win32.h"

class MIDIMESSAGES {
public:
    MIDIFILE objFile;      // the song, its output handle and the sequencer's timer state
    UINT uDeviceID;        // the chosen device, MIDI_MAPPER when none qualified, -2 after a failed open
    LPCSTR lpszFileName;   // the file playing, read again at the end of each pass

    // Starting a song, stopping it and the restart at the end of a pass (on the timer thread)
    // take this in turn, so they never overlap. The restart only tries it: whoever holds it is
    // about to cancel that timer anyway.
    std::recursive_mutex mtxSong;

    MIDIMESSAGES();
    ~MIDIMESSAGES();

    int User_Opendevice(HWND hWnd);
    void FindMidiDevice();
    int User_Playfile(LPCSTR lpszPath);  // in Sequencer.cpp
    int User_Closedevice();
    // Back to the state of a fresh start: no song, no device chosen.
    void ResetState();

private:
    HWND hWndOwner;
    // The timer thread reads the path at the end of each pass, so it reads this copy, which
    // changes only under mtxSong, never the music entry that the manager rebuilds.
    char szFileName[MAX_PATH];
};

HMIDIOUT OpenMidiOut(UINT uDeviceID);
MMRESULT SendMidiMsg(HMIDIOUT hMidiOut, DWORD dwMessage);
MMRESULT SendChannelMsg(HMIDIOUT hMidiOut, BYTE bStatus, BYTE bChannel, BYTE bData1, BYTE bData2);
MMRESULT SendProgramChange(HMIDIOUT hMidiOut, BYTE bChannel, BYTE bProgram);

extern MIDIMESSAGES MidiMessages;
