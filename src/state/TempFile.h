// Files written whole under a name of their own beside the file they will replace, then
// renamed over it: a save never writes through a file or link that was already there.
#pragma once
#include "platform/win32.h"

// Our temporaries are "~tw<hex>.TMP".
#define TEMP_PREFIX "~tw"
// A temporary older than this (in seconds) was left by a copy that stopped mid-save.
#define TEMP_STALE_SECONDS 60

// Creates a new, empty file for writing in the folder of lpszTarget, under a name that no
// file had; its name is put in lpszTemp (MAX_PATH characters). INVALID_HANDLE_VALUE when no
// file can be made there (GetLastError says why).
HANDLE CreateTempBeside(LPCSTR lpszTarget, LPSTR lpszTemp);
// Removes the temporaries in lpszTarget's folder that a stopped save left behind. A save under
// way in another copy is younger than TEMP_STALE_SECONDS and is left alone.
void RemoveStaleTemps(LPCSTR lpszTarget);
// Removes every temporary of ours in lpszTarget's folder, whatever its age: for the copy that
// holds the data folder's guard, in which no other copy saves.
void RemoveAllTemps(LPCSTR lpszTarget);
