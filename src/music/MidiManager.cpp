// The music manager: builds the music file's path and follows the application's activation.
#include "music/MidiManager.h"

#include <cstdio>
#include <cstdlib>

#include "music/MidiMessages.h"
#include "state/Diagnostics.h"
#include "state/ProgramState.h"
#include "state/Settings.h"

LPCSTR MusicFiles[] = {"twell4.mid", NULL};

MIDI_MANAGER MidiManager;

static void ResetMidiManagerState(void) {
    MidiManager.iCurrent = 0;
    MidiManager.bActive = 0;
    MidiManager.bInitialized = 0;
    MidiManager.aFileNames[0].szPath[0] = 0;
    MidiManager.aFileNames[0].lpszName = NULL;
}
static const int bMidiManagerResetKept = KeepStateReset(ResetMidiManagerState);

MIDI_FILENAME::MIDI_FILENAME() : lpszName(NULL) { szPath[0] = 0; }
MIDI_FILENAME::~MIDI_FILENAME() {}

MIDI_MANAGER::MIDI_MANAGER() : iCurrent(0), bActive(0), bInitialized(0) {}

// The Quit path or the last deactivation has closed the device already.
MIDI_MANAGER::~MIDI_MANAGER() { WaitForStart(); }

void MIDI_MANAGER::InitializeFileNames(LPCSTR* lpszNames, HWND hWnd) {
    LogMessage("MIDI_MANAGER::InitializeFileNames");
    char szDirectory[MAX_PATH];
    DWORD dwLength = GetCurrentDirectoryA(MAX_PATH, szDirectory);
    MIDI_FILENAME* lpEntry = &aFileNames[0];
    lpEntry->lpszName = lpszNames[0];
    // A path cut short would name another file: a folder too deep for it has no music this time.
    int nPath = -1;
    if (dwLength > 0 && dwLength < MAX_PATH) nPath = snprintf(lpEntry->szPath, MAX_PATH, "%s\\%s", szDirectory, lpszNames[0]);
    if (nPath < 0 || nPath >= MAX_PATH) {
        lpEntry->szPath[0] = 0;
        return;
    }
    // With the music switched off the output stays closed: nothing plays, nothing is held.
    if (!bMusicOn) return;
    MidiMessages.User_Opendevice(hWnd);
    PlayCurrentFile();
}

void MIDI_MANAGER::PlayCurrentFile() {
    if (bActive && MidiMessages.User_Playfile(aFileNames[iCurrent].szPath)) OutputDebugStringA("music started");
}

void MIDI_MANAGER::CloseMIDI() {
    WaitForStart();
    MidiMessages.User_Closedevice();
}

void MIDI_MANAGER::ActivateApp(BOOL bFlag, HWND hWnd) {
    WaitForStart();
    bActive = bFlag;
    LogMessage("MIDI_MANAGER::ActivateApp %i", bFlag);
    if (!bFlag)
        CloseMIDI();
    else if (bInitialized == 1)
        InitializeFileNames(MusicFiles, hWnd);
}

void MIDI_MANAGER::InitializedMIDI() { bInitialized = 1; }

void MIDI_MANAGER::SwitchMusic(HWND hWnd) {
    // A switch the system fixes does nothing: no sound changes and nothing is written.
    if (IsSettingFixed(SETTING_MUSIC)) return;
    WaitForStart();
    bMusicOn = !bMusicOn;
    KeepSetting(SETTING_MUSIC);
    if (!bMusicOn)
        CloseMIDI();
    else if (bInitialized == 1)
        InitializeFileNames(MusicFiles, hWnd);
}

void MIDI_MANAGER::StartBeside(LPCSTR* lpszNames, HWND hWnd) {
    WaitForStart();
    // A program ended (a signal, the session) while the music still starts: the start is done
    // before MidiMessages, constructed after this manager, is destroyed under it.
    static int bWaitAtExit = (std::atexit([] { MidiManager.WaitForStart(); }), 1);
    (void)bWaitAtExit;
    thrStart = std::thread([this, lpszNames, hWnd] {
        InitializeFileNames(lpszNames, hWnd);
        InitializedMIDI();
        LogMessage("MidiManager.InitializedMIDI();");
    });
}

void MIDI_MANAGER::WaitForStart() {
    if (thrStart.joinable() && thrStart.get_id() != std::this_thread::get_id()) thrStart.join();
}
