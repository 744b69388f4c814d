// The Standard MIDI File reader. CheckTrack is the only guard between the file and the
// sequencer's timer callback, so it walks every event once, here, with bounded readers.
#include "music/MidiFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Loads a Standard MIDI File into memory and checks it before the caller gets it. LoadMidiFile
// opens the file, LoadTracks reads the header and then each track chunk, and CheckTrack walks that
// track's events before the next chunk is read. The result is NULL on success or a message in
// static storage, which the caller must not free. Messages about a track are built in two shared
// buffers, so a later failure overwrites an earlier text.
static char szTrackMessage[80];
// Separate from szTrackMessage because that text is copied into this one, and snprintf must not
// read from the buffer it writes.
static char szFileMessage[256];

static const char szOpenFailed[] = "File cannot be loaded for reading.";
static const char szHeaderReadFailed[] = "Error encountered when reading the MIDI file header.";
static const char szHeaderChunkBad[] = "Error encountered when reading the MIDI header chunk.";
static const char szSmpte[] = "The SMPTE time codes used in this file are not supported by this program.";
static const char szInconsistent[] = "Error due to inconsistent information in MIDI header chunk.";
static const char szFormat2[] = "The format of this MIDI file is not supported by this program.";
static const char szNoMemory[] = "Error encountered when allocating memory for this file.";
static const char szTrackChunk[] = "Error encountered when reading track chunk.";

// Most significant byte first, so 00 00 00 06 gives 6. The casts come before the shifts to keep a
// high top byte out of a signed int's sign bit.
static DWORD ReadBig32(const BYTE* lpb) {
    return ((DWORD)lpb[0] << 24) | ((DWORD)lpb[1] << 16) | ((DWORD)lpb[2] << 8) | (DWORD)lpb[3];
}

// The result is signed on purpose for its callers: a division of E7 28 becomes -6360, and
// LoadTracks recognises SMPTE time by the minus sign.
static SHORT ReadBig16(const BYTE* lpb) {
    return (SHORT)(WORD)(((WORD)lpb[0] << 8) | (WORD)lpb[1]);
}

// ReadFile also succeeds at the end of the file with fewer bytes, so the count has to be compared
// as well.
static int ReadExactly(HANDLE hFile, LPVOID lpBuffer, DWORD dwBytes) {
    DWORD dwRead = 0;
    if (!ReadFile(hFile, lpBuffer, dwBytes, &dwRead, NULL)) return 0;
    return dwRead == dwBytes;
}

// Returns 0 to 255, or -1 at the end without moving the position, so a caller can tell a byte of
// 0xFF from running out.
int GetTrackByte(LPBYTE* lplpPos, LPBYTE lpEnd) {
    if (*lplpPos >= lpEnd) return -1;
    return *(*lplpPos)++;
}

// Seven bits per byte, high bit set on all but the last: 81 48 gives 1 * 128 + 72 = 200. Returns
// -1 both when the data runs out and when the value grows too large.
LONG GetTrackVarLen(LPBYTE* lplpPos, LPBYTE lpEnd) {
    LONG lValue = 0;
    for (;;) {
        int iByte = GetTrackByte(lplpPos, lpEnd);
        if (iByte < 0) return -1;
        // Tested before multiplying: the largest value let through, 0x7FFFFF, grows to at most
        // 0x3FFFFFFF, which still fits a LONG.
        if (lValue > 0x7FFFFF) return -1;
        lValue = lValue * 128 + (iByte & 0x7F);
        if (iByte < 0x80) return lValue;
    }
}

// The offset counts from the start of the track's data to where reading stopped, not from the
// start of the file.
static LPCSTR TrackMessage(int iTrack, LPMIDITRACK lpTrack, LPBYTE lpPos, LPCSTR lpszFormat) {
    snprintf(szTrackMessage, sizeof szTrackMessage, lpszFormat, iTrack, (int)(lpPos - lpTrack->lpData));
    return szTrackMessage;
}

// Passes over dwCount bytes; running out leaves the position at the end, as reading them one by
// one would.
static int SkipTrackBytes(LPBYTE* lplpPos, LPBYTE lpEnd, DWORD dwCount) {
    // The remaining bytes are compared before the pointer moves, so a huge length cannot carry it
    // past the end.
    if ((DWORD)(lpEnd - *lplpPos) < dwCount) {
        *lplpPos = lpEnd;
        return 0;
    }
    *lplpPos += dwCount;
    return 1;
}

// Succeeds only on reaching an end-of-track event; data that runs out first is an error, and bytes
// after that event are not looked at. Also leaves the sum of the delta times in lTotalTicks.
LPCSTR CheckTrack(LPMIDIFILE lpFile, LPMIDITRACK lpTrack, int iTrack) {
    LPBYTE lpPos = lpTrack->lpData;
    LPBYTE lpEnd = lpTrack->lpData + lpTrack->dwLength;
    // Kept from one event to the next for running status, where a message leaves out a status byte
    // equal to the last one.
    BYTE bStatus = 0;
    lpTrack->lTotalTicks = 0;
    for (;;) {
        LONG lDelta = GetTrackVarLen(&lpPos, lpEnd);
        if (lDelta < 0) return TrackMessage(iTrack, lpTrack, lpPos, "Track %i Offset %i: Delta-time problem.");
        // Both are below 2^31, so the sum is formed without overflow and then judged.
        long long llTotal = (long long)lpTrack->lTotalTicks + lDelta;
        // The sum stays below 2^32, so a total too large for a LONG shows up as negative:
        // 0x7FFFFFFF + 1 becomes 0x80000000.
        lpTrack->lTotalTicks = (LONG)(DWORD)llTotal;
        if (lpTrack->lTotalTicks < 0)
            return TrackMessage(iTrack, lpTrack, lpPos, "Track %i Offset %i: Total ticks can't fit in integer.");

        int iFirst = GetTrackByte(&lpPos, lpEnd);
        if (iFirst < 0) return TrackMessage(iTrack, lpTrack, lpPos, "Track %i Offset %i: First byte problem.");

        if (iFirst == 0xFF) {
            int iType = GetTrackByte(&lpPos, lpEnd);
            if (iType < 0)
                return TrackMessage(iTrack, lpTrack, lpPos, "Track %i Offset %i: Second byte problem on meta-event.");
            if (iType == 0x2F) return NULL;
            if (iType <= 6 || iType == 0x7F) {
                LONG lLength = GetTrackVarLen(&lpPos, lpEnd);
                if (lLength < 0)
                    return TrackMessage(iTrack, lpTrack, lpPos,
                                        "Track %i Offset %i: Variable-length problem on meta-event.");
                if (!SkipTrackBytes(&lpPos, lpEnd, (DWORD)lLength))
                    return TrackMessage(iTrack, lpTrack, lpPos,
                                        "Track %i Offset %i: Variable-length data on meta-event.");
            } else {
                // For the other types the length is one plain byte, 0 to 255. A tempo event FF 51
                // 03 07 A1 20 reads 3 here and skips three bytes.
                int iLength = GetTrackByte(&lpPos, lpEnd);
                if (iLength < 0)
                    return TrackMessage(iTrack, lpTrack, lpPos, "Track %i Offset %i: Length problem on meta-event.");
                if (!SkipTrackBytes(&lpPos, lpEnd, (DWORD)iLength))
                    return TrackMessage(iTrack, lpTrack, lpPos, "Track %i Offset %i: Data problem on meta-event.");
            }
            continue;
        }
        // Both SysEx forms carry a variable length and then that many bytes, so they are passed
        // over alike.
        if (iFirst == 0xF0 || iFirst == 0xF7) {
            LONG lLength = GetTrackVarLen(&lpPos, lpEnd);
            if (lLength < 0)
                return TrackMessage(iTrack, lpTrack, lpPos,
                                    "Track %i Offset %i: Variable-length problem on SysEx message.");
            if (!SkipTrackBytes(&lpPos, lpEnd, (DWORD)lLength))
                return TrackMessage(iTrack, lpTrack, lpPos,
                                    "Track %i Offset %i Variable-Length data on SysEx message.");
            continue;
        }
        // F0, F7 and FF were dealt with above, so this refuses F1 to F6 and F8 to FE. It must stay
        // ahead of the channel message test, which would accept them.
        if (iFirst >= 0xF1) return TrackMessage(iTrack, lpTrack, lpPos, "Track %i Offset %i: Incorrect first byte.");

        // Without a new status byte, iFirst is already the first data byte: after 90 3C 40, an
        // event of 3E 40 is another message under 90.
        if (iFirst >= 0x80) {
            bStatus = (BYTE)iFirst;
            int iData = GetTrackByte(&lpPos, lpEnd);
            if (iData < 0 || iData >= 0x80)
                return TrackMessage(iTrack, lpTrack, lpPos, "Track %i Offset %i: Message first data byte problem.");
        }
        // A data byte before any status byte counts as a two-byte message under status 0.
        int iKind = bStatus >> 4;
        // Program change (C) and channel pressure (D) have a single data byte; the other channel
        // messages have two.
        if (iKind != 0xC && iKind != 0xD) {
            int iData = GetTrackByte(&lpPos, lpEnd);
            if (iData < 0 || iData >= 0x80)
                return TrackMessage(iTrack, lpTrack, lpPos, "Track %i Offset %i: Message second data byte problem.");
        }
    }
}

// May be called again on the same file, as the array pointer is cleared. Records whose data was
// never read hold null from calloc, which free ignores.
void FreeMidiFile(LPMIDIFILE lpFile) {
    if (lpFile->lpTracks == NULL) return;
    for (int i = 0; i < lpFile->nTracks; i++) {
        free(lpFile->lpTracks[i].lpData);
        lpFile->lpTracks[i].lpData = NULL;
    }
    free(lpFile->lpTracks);
    lpFile->lpTracks = NULL;
}

// Everything after the header, with the file open; the caller closes it.
static LPCSTR LoadTracks(HANDLE hFile, LPMIDIFILE lpFile) {
    // The whole header chunk: four bytes of name, four of length and three 16-bit fields.
    BYTE abHeader[14];
    if (!ReadExactly(hFile, abHeader, sizeof abHeader)) return szHeaderReadFailed;
    if (memcmp(abHeader, "RIFF", 4) == 0) {
        // Past the rest of the RIFF header and its first sub-chunk's header to the SMF inside.
        if (SetFilePointer(hFile, 6, NULL, FILE_CURRENT) == INVALID_SET_FILE_POINTER) return szHeaderReadFailed;
        if (!ReadExactly(hFile, abHeader, sizeof abHeader)) return szHeaderReadFailed;
    }
    if (memcmp(abHeader, "MThd", 4) != 0 || ReadBig32(abHeader + 4) != 6) return szHeaderChunkBad;

    lpFile->wFormat = ReadBig16(abHeader + 8);
    lpFile->nTracks = ReadBig16(abHeader + 10);
    lpFile->nDivision = ReadBig16(abHeader + 12);
    if (lpFile->nDivision < 0) return szSmpte;
    // In microseconds per quarter note, this is 120 beats a minute, the MIDI file default until a
    // tempo event changes it.
    lpFile->dwTempo = 500000;
    if (lpFile->wFormat < 0 || lpFile->wFormat > 2 || (lpFile->wFormat == 0 && lpFile->nTracks != 1))
        return szInconsistent;
    if (lpFile->wFormat == 2) return szFormat2;

    // A count of 0x8000 or more reads as negative and must stop here, before the cast to size_t
    // turns it into an enormous size.
    if (lpFile->nTracks < 0) return szNoMemory;
    // One record more than needed, so that a song without tracks still has its (empty) array.
    lpFile->lpTracks = (LPMIDITRACK)calloc((size_t)lpFile->nTracks + 1, sizeof(MIDITRACK));
    if (lpFile->lpTracks == NULL) return szNoMemory;

    // A chunk longer than what is left of the file cannot be read; it is refused before its
    // buffer is allocated, so a corrupt length never reserves gigabytes.
    DWORD dwFileSize = GetFileSize(hFile, NULL);
    for (int i = 0; i < lpFile->nTracks; i++) {
        BYTE abChunk[8];
        if (!ReadExactly(hFile, abChunk, sizeof abChunk)) return szTrackChunk;
        if (memcmp(abChunk, "MTrk", 4) != 0) return szTrackChunk;
        LPMIDITRACK lpTrack = &lpFile->lpTracks[i];
        lpTrack->dwLength = ReadBig32(abChunk + 4);
        // Moving by zero bytes from the current position just reports that position.
        DWORD dwPos = SetFilePointer(hFile, 0, NULL, FILE_CURRENT);
        // dwPos is compared with the size first, so that the unsigned subtraction cannot wrap
        // round.
        if (dwPos == INVALID_SET_FILE_POINTER || dwPos > dwFileSize || lpTrack->dwLength > dwFileSize - dwPos)
            return szTrackChunk;
        // At least one byte is requested, because calloc may return null for zero and that would
        // look like lack of memory. Stored in the record at once, so FreeMidiFile finds it if a
        // later step fails.
        lpTrack->lpData = (LPBYTE)calloc(lpTrack->dwLength ? lpTrack->dwLength : 1, 1);
        if (lpTrack->lpData == NULL) return szNoMemory;
        if (!ReadExactly(hFile, lpTrack->lpData, lpTrack->dwLength)) return szTrackChunk;
        LPCSTR lpszProblem = CheckTrack(lpFile, lpTrack, i);
        if (lpszProblem != NULL) {
            snprintf(szFileMessage, sizeof szFileMessage, "Error encountered in file: %s", lpszProblem);
            return szFileMessage;
        }
    }
    return NULL;
}

// lpFile->lpTracks must be null on entry: a failure before the array is allocated still goes
// through FreeMidiFile, and a successful load replaces the pointer without freeing the old one.
LPCSTR LoadMidiFile(LPCSTR lpszFileName, LPMIDIFILE lpFile) {
    HANDLE hFile = CreateFileA(lpszFileName, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile == INVALID_HANDLE_VALUE) return szOpenFailed;
    LPCSTR lpszResult = LoadTracks(hFile, lpFile);
    CloseHandle(hFile);
    // Tracks loaded before the failing one are released too, so an error leaves nothing for the
    // caller to free.
    if (lpszResult != NULL) FreeMidiFile(lpFile);
    return lpszResult;
}
