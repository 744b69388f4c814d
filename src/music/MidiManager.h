// Background music that follows the application: it plays while the program is active, stops
// when it loses activation or the child quits, and starts from its beginning on reactivation.
// The shell talks only to MidiManager.
#pragma once
#include <thread>

#include "platform/win32.h"

class MIDI_FILENAME {
public:
    char szPath[MAX_PATH];  // the full path: current directory, a backslash, the name
    LPCSTR lpszName;

    MIDI_FILENAME();
    virtual ~MIDI_FILENAME();
};

class MIDI_MANAGER {
public:
    int iCurrent;
    MIDI_FILENAME aFileNames[1];
    BOOL bActive;
    BOOL bInitialized;

    MIDI_MANAGER();
    ~MIDI_MANAGER();

    void InitializeFileNames(LPCSTR* lpszNames, HWND hWnd);
    void PlayCurrentFile();
    void CloseMIDI();
    void ActivateApp(BOOL bFlag, HWND hWnd);
    void InitializedMIDI();
    // M: the music off at once, or on again from its beginning; the choice is kept.
    void SwitchMusic(HWND hWnd);

    // Start-up's InitializeFileNames and InitializedMIDI on a thread of their own: loading the
    // soundfont and preparing the output take a few hundred milliseconds, and the intro screen
    // takes the child's OK meanwhile. Every other call waits for that start to be done first.
    void StartBeside(LPCSTR* lpszNames, HWND hWnd);
    void WaitForStart();

private:
    std::thread thrStart;
};

extern LPCSTR MusicFiles[];
extern MIDI_MANAGER MidiManager;
