// Temporaries for saves: made with CREATE_NEW, so a name that is taken (by anything, a link
// included) is passed over for the next.
#include "state/TempFile.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "state/ProgramState.h"

// Pages are saved from the page writer's thread while settings are saved from the window's.
static std::atomic<UINT> nTempsMade{0};

static void ResetTempFileState(void) { nTempsMade = 0; }
static const int bTempFileResetKept = KeepStateReset(ResetTempFileState);

// The folder part of a name as the file calls take it: "." when the name has none.
static void FolderOf(LPCSTR lpszName, LPSTR lpszFolder)
{
    const char* lpszSlash = NULL;
    for (const char* p = lpszName; *p; p++)
        if (*p == '\\' || *p == '/')
            lpszSlash = p;
    if (!lpszSlash) {
        std::strcpy(lpszFolder, ".");
        return;
    }
    // A slash in first place is the root and is kept: "\a.txt" gives "\", while "data\a.txt" gives
    // "data".
    size_t n = lpszSlash == lpszName ? 1 : (size_t)(lpszSlash - lpszName);
    std::memcpy(lpszFolder, lpszName, n);
    lpszFolder[n] = 0;
}

HANDLE CreateTempBeside(LPCSTR lpszTarget, LPSTR lpszTemp)
{
    char szFolder[MAX_PATH];
    if (std::strlen(lpszTarget) >= MAX_PATH) {
        SetLastError(ERROR_INVALID_NAME);
        return INVALID_HANDLE_VALUE;
    }
    FolderOf(lpszTarget, szFolder);
    // Where to start looking only; the claim is CREATE_NEW's. (timeGetTime, not GetTickCount:
    // this runs on the page writer's thread too, which must never wait for a tick.)
    UINT uStart = (timeGetTime() * 2654435761u + ++nTempsMade * 40503u) >> 16;
    for (UINT i = 0; i < 256; i++) {
        UINT uUnique = (uStart + i) & 0xFFFF;
        if (!uUnique)
            continue;
        if (!GetTempFileNameA(szFolder, TEMP_PREFIX, uUnique, lpszTemp))
            return INVALID_HANDLE_VALUE;
        HANDLE hFile = CreateFileA(lpszTemp, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
        if (hFile != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return hFile;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

static void RemoveTempsOlderThan(LPCSTR lpszTarget, unsigned long long ullSeconds)
{
    char szFolder[MAX_PATH], szPattern[MAX_PATH + 16], szName[MAX_PATH * 2];
    if (std::strlen(lpszTarget) >= MAX_PATH)
        return;
    FolderOf(lpszTarget, szFolder);
    std::snprintf(szPattern, sizeof szPattern, "%s\\" TEMP_PREFIX "*.TMP", szFolder);
    FILETIME ftNow;
    GetSystemTimeAsFileTime(&ftNow);
    unsigned long long ullNow = ((unsigned long long)ftNow.dwHighDateTime << 32) | ftNow.dwLowDateTime;
    WIN32_FIND_DATAA fd;
    HANDLE hFind = FindFirstFileA(szPattern, &fd);
    if (hFind == INVALID_HANDLE_VALUE)
        return;
    do {
        if (fd.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
            continue;
        unsigned long long ullWritten = ((unsigned long long)fd.ftLastWriteTime.dwHighDateTime << 32) | fd.ftLastWriteTime.dwLowDateTime;
        if (ullSeconds && ullWritten + ullSeconds * 10000000ull > ullNow)
            continue;
        std::snprintf(szName, sizeof szName, "%s\\%s", szFolder, fd.cFileName);
        DeleteFileA(szName);
    } while (FindNextFileA(hFind, &fd));
    FindClose(hFind);
}

void RemoveStaleTemps(LPCSTR lpszTarget)
{
    RemoveTempsOlderThan(lpszTarget, TEMP_STALE_SECONDS);
}

void RemoveAllTemps(LPCSTR lpszTarget)
{
    RemoveTempsOlderThan(lpszTarget, 0);
}
