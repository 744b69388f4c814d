// The sequencer: plays a loaded song on MidiMessages' output from a periodic multimedia timer,
// one countdown in ticks per track, and starts the song again when every track has ended.
// MIDIMESSAGES::User_Playfile (MidiMessages.h) starts it; StopMidiFile ends it.
#pragma once
#include "music/MidiFile.h"
#include "platform/win32.h"

// Cancels the timer, ends its period, silences the output; nothing without a timer set.
void StopMidiFile(LPMIDIFILE lpFile);
// Back to the start of every track, at 120 beats a minute.
void RewindMidiFile(LPMIDIFILE lpFile);
// The periodic callback; dwUser is the MIDIFILE (MidiMessages.objFile).
void CALLBACK MidiTimerProc(UINT uTimerID, UINT uMsg, DWORD_PTR dwUser, DWORD_PTR dw1, DWORD_PTR dw2);
// Plays the track's next event; returns its bEnded.
BOOL PlayTrackEvent(LPMIDIFILE lpFile, int iTrack);
// Readers at the track's cursor. They never pass the end of its data: a track that runs out
// of data is ended there (bEnded), for a file that passed the check yet reads differently here.
DWORD GetVarLen(LPMIDITRACK lpTrack);
DWORD GetTempo(LPMIDITRACK lpTrack);
