// The assertion box and the developer's trace.
#include "state/Diagnostics.h"

#include <cstdarg>
#include <cstdio>

#include "state/Instance.h"
#include "state/ProgramState.h"

#ifndef TW_LOG_ENABLED
#define TW_LOG_ENABLED 0
#endif

// Reports trouble to the developer, in a box for a failed assertion and in log.txt for the trace.
// bLogEnabled governs the trace alone.
int bLogEnabled = TW_LOG_ENABLED;

static void ResetDiagnosticsState(void) { bLogEnabled = TW_LOG_ENABLED; }
static const int bDiagnosticsResetKept = KeepStateReset(ResetDiagnosticsState);

void AssertFailed(const char* lpszCondition, const char* lpszFile, unsigned int uLine) {
    char szText[1024];
    std::snprintf(szText, sizeof szText, "at line %u in file %s: \"%s\": OK to continue.", uLine, lpszFile,
                  lpszCondition);
    MessageBeep(MB_OK);
    // Anything but OK destroys the window, and WM_DESTROY then runs ShutDown. The caller still
    // carries on after this returns.
    if (MessageBoxA(hWndMain, szText, "ASSERTION FAILURE", MB_TASKMODAL | MB_ICONERROR | MB_OKCANCEL) != IDOK)
        DestroyWindow(hWndMain);
}

// Returns 0 only when the file cannot be opened; with logging off it gives 1. The stamp counts
// tenths of a second: 12345 ms is written as 123.
int LogMessage(const char* lpszFormat, ...) {
    char szStamp[32];
    std::snprintf(szStamp, sizeof szStamp, "%i:  ", int(timeGetTime() / 100));
    if (!bLogEnabled) return 1;
    FILE* pFile = std::fopen("log.txt", "a+");
    if (!pFile) return 0;
    std::fputs(szStamp, pFile);
    va_list args;
    va_start(args, lpszFormat);
    std::vfprintf(pFile, lpszFormat, args);
    va_end(args);
    std::fputc('\n', pFile);
    std::fclose(pFile);
    return 1;
}
