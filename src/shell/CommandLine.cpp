// The --scan option: the step time of one-switch scanning, kept in the settings like the music,
// and handed to the copy that runs when the program is open already.
#include "shell/CommandLine.h"

#include <cstdio>
#include <cstring>

#include "colouring/Scanning.h"
#include "state/ProgramState.h"
#include "state/Settings.h"

// -1 while no option asked for a change; otherwise the step wanted, 0 for off.
static int iScanRequest = -1;

static void ResetCommandLineState(void) { iScanRequest = -1; }
// Exists for its initialiser, which registers the reset function during static initialisation.
static const int bCommandLineResetKept = KeepStateReset(ResetCommandLineState);

// Removes the scan options from __argv in place and keeps the rest in order: "prog --scan a"
// becomes "prog a" with __argc 2. The last valid option wins; a bad one is reported and makes the
// result 0, but parsing goes on.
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

static void KeepScanStep(int iStep) {
    // Set before the write, so the step holds for this run even when the settings cannot be saved.
    iScanStep = iStep;
    if (!WriteSettings()) std::fprintf(stderr, "tintwell: the scan setting could not be kept in %s\n", SETTINGS_FILE);
}

void ApplyProgramOptions(void) {
    if (iScanRequest < 0 || iScanRequest == iScanStep) return;
    KeepScanStep(iScanRequest);
}

int SendOptionsToWindow(HWND hWndFirst) {
    if (iScanRequest < 0) return 1;
    COPYDATASTRUCT cds;
    cds.dwData = SCAN_COPYDATA;
    cds.cbData = sizeof iScanRequest;
    cds.lpData = &iScanRequest;
    // The pointer to iScanRequest is enough because the call waits for the receiver; 0 means the
    // options were not taken.
    return SendMessageA(hWndFirst, WM_COPYDATA, 0, (LPARAM)&cds) ? 1 : 0;
}

LRESULT TakeCopiedOptions(const COPYDATASTRUCT* lpcds) {
    // The size is checked before the copy below, which reads exactly one int.
    if (!lpcds || lpcds->dwData != SCAN_COPYDATA || !lpcds->lpData || lpcds->cbData != sizeof(int)) return FALSE;
    int iStep;
    std::memcpy(&iStep, lpcds->lpData, sizeof iStep);
    // The range is checked again because this value arrives in a message, not from ParseScanStep
    // here; 0 passes as off.
    if (iStep != 0 && (iStep < SCAN_STEP_MIN || iStep > SCAN_STEP_MAX)) return FALSE;
    // An unchanged step skips the settings write, yet scanning is still started or stopped below.
    if (iStep != iScanStep) KeepScanStep(iStep);
    if (iStep == 0) StopScanning();
    else StartScanning();
    return TRUE;
}
