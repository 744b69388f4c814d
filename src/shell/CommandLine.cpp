// The --scan option: the step time of one-switch scanning, kept in the settings like the music.
#include "shell/CommandLine.h"

#include <cstdio>
#include <cstring>

#include "state/ProgramState.h"
#include "state/Settings.h"

// -1 while no option asked for a change; otherwise the step wanted, 0 for off.
static int iScanRequest = -1;

static void ResetCommandLineState(void) { iScanRequest = -1; }
static const int bCommandLineResetKept = KeepStateReset(ResetCommandLineState);

int TakeProgramOptions(void) {
    if (!__argv) return 1;
    int bUnderstood = 1;
    int nKept = 1;
    for (int i = 1; i < __argc; i++) {
        const char* lpszArg = __argv[i];
        if (std::strcmp(lpszArg, "--scan") == 0) {
            iScanRequest = SCAN_STEP_DEFAULT;
            continue;
        }
        if (std::strncmp(lpszArg, "--scan=", 7) == 0) {
            int iStep = ParseScanStep(lpszArg + 7);
            if (iStep < 0) {
                std::fprintf(stderr, "tintwell: %s: the step time is seconds from 0.5 to 5, or off\n", lpszArg);
                bUnderstood = 0;
            } else {
                iScanRequest = iStep;
            }
            continue;
        }
        __argv[nKept++] = __argv[i];
    }
    __argc = nKept;
    __argv[nKept] = NULL;
    return bUnderstood;
}

void ApplyProgramOptions(void) {
    if (iScanRequest < 0 || iScanRequest == iScanStep) return;
    iScanStep = iScanRequest;
    if (!WriteSettings()) std::fprintf(stderr, "tintwell: the scan setting could not be kept in %s\n", SETTINGS_FILE);
}
