// The Standard MIDI File reader: a whole song in memory, one buffer per track, every track's
// event stream checked before anything plays. Formats 0 and 1, metrical division only, plain
// or inside one RIFF wrapper.
//
// Units: nDivision in ticks per quarter note, dwTempo in microseconds per quarter note,
// lTotalTicks and fWait in ticks, uPeriod in milliseconds.
// Ownership: a MIDIFILE owns lpTracks and every track's lpData; FreeMidiFile releases them.
#pragma once
#include "platform/win32.h"

typedef struct tagMIDITRACK {
    DWORD dwLength;     // bytes of track data
    LPBYTE lpData;      // exactly dwLength bytes, as stored in the file
    LPBYTE lpCursor;    // next byte the sequencer reads
    BYTE bStatus;       // running status
    BOOL bStarted;      // the first delta time has been read
    BOOL bEnded;        // the end-of-track event has been played
    double fWait;       // ticks until the next event; a float would lose ticks in long rests
    LONG lTotalTicks;   // sum of the delta times up to the end-of-track event
} MIDITRACK, *LPMIDITRACK;

typedef struct tagMIDIFILE {
    HMIDIOUT hMidiOut;      // where the sequencer sends; null while no device is open
    SHORT wFormat;
    SHORT nTracks;
    SHORT nDivision;
    LONG dwTempo;
    LPMIDITRACK lpTracks;   // nTracks records in file order
    UINT uPeriod;
    BOOL bTimerOn;
    UINT uTimerID;
    UINT uSkipped;          // periods the timer lets pass before its next callback (nothing due)
} MIDIFILE, *LPMIDIFILE;

// Reads the file into lpFile, which must be zero apart from hMidiOut. Null on success, else a
// one-line failure text that stays valid until the next load. A failure leaves no tracks.
LPCSTR LoadMidiFile(LPCSTR lpszFileName, LPMIDIFILE lpFile);

// Releases the tracks; safe on a song without tracks.
void FreeMidiFile(LPMIDIFILE lpFile);

// Null when the track is good, else the track message naming iTrack and the byte offset.
LPCSTR CheckTrack(LPMIDIFILE lpFile, LPMIDITRACK lpTrack, int iTrack);

// Bounded readers over [*lplpPos, lpEnd): the byte (0-255) and advance, or -1 at the end.
int GetTrackByte(LPBYTE* lplpPos, LPBYTE lpEnd);
// One variable-length quantity, or -1 when the data ends inside it or it grows too large.
LONG GetTrackVarLen(LPBYTE* lplpPos, LPBYTE lpEnd);
