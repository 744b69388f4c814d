// The --scan option: the step time of one-switch scanning, kept in the settings like the music,
// and handed to the copy that runs when the program is open already; --dwell likewise.
#include "shell/CommandLine.h"

#include <cstdio>
#include <cstring>

#include "colouring/Dwell.h"
#include "colouring/Scanning.h"
#include "state/ProgramState.h"
#include "state/Settings.h"

// -1 while no option asked for a change; otherwise the step wanted, 0 for off.
static int iScanRequest = -1;
// The same for --dwell: the rest time wanted, 0 for off.
static int iDwellRequest = -1;

static void ResetCommandLineState(void) {
    iScanRequest = -1;
    iDwellRequest = -1;
}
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
        if (std::strcmp(lpszArg, "--dwell") == 0) {
            iDwellRequest = DWELL_TIME_DEFAULT;
            continue;
        }
        if (std::strncmp(lpszArg, "--dwell=", 8) == 0) {
            int iTime = ParseDwellTime(lpszArg + 8);
            if (iTime < 0) {
                std::fprintf(stderr, "tintwell: %s: the rest time is seconds from 0.5 to 5, or off\n", lpszArg);
                bUnderstood = 0;
            } else {
                iDwellRequest = iTime;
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
    iScanStep = iStep;
    if (!WriteSettings()) std::fprintf(stderr, "tintwell: the scan setting could not be kept in %s\n", SETTINGS_FILE);
}

static void KeepDwellTime(int iTime) {
    iDwellTime = iTime;
    if (!WriteSettings()) std::fprintf(stderr, "tintwell: the dwell setting could not be kept in %s\n", SETTINGS_FILE);
}

void ApplyProgramOptions(void) {
    if (iScanRequest >= 0 && iScanRequest != iScanStep) KeepScanStep(iScanRequest);
    if (iDwellRequest >= 0 && iDwellRequest != iDwellTime) KeepDwellTime(iDwellRequest);
}

static int SendOption(HWND hWndFirst, ULONG_PTR dwKind, int* piValue) {
    COPYDATASTRUCT cds;
    cds.dwData = dwKind;
    cds.cbData = sizeof *piValue;
    cds.lpData = piValue;
    return SendMessageA(hWndFirst, WM_COPYDATA, 0, (LPARAM)&cds) ? 1 : 0;
}

int SendOptionsToWindow(HWND hWndFirst) {
    int bTaken = 1;
    if (iScanRequest >= 0) bTaken = SendOption(hWndFirst, SCAN_COPYDATA, &iScanRequest) && bTaken;
    if (iDwellRequest >= 0) bTaken = SendOption(hWndFirst, DWELL_COPYDATA, &iDwellRequest) && bTaken;
    return bTaken;
}

// A rest time from another copy: kept, and the pointer watched (or no longer) at once.
static LRESULT TakeCopiedDwell(int iTime) {
    if (iTime != 0 && (iTime < DWELL_TIME_MIN || iTime > DWELL_TIME_MAX)) return FALSE;
    if (iTime != iDwellTime) KeepDwellTime(iTime);
    StartDwell();
    return TRUE;
}

LRESULT TakeCopiedOptions(const COPYDATASTRUCT* lpcds) {
    if (!lpcds || !lpcds->lpData || lpcds->cbData != sizeof(int)) return FALSE;
    if (lpcds->dwData == DWELL_COPYDATA) {
        int iTime;
        std::memcpy(&iTime, lpcds->lpData, sizeof iTime);
        return TakeCopiedDwell(iTime);
    }
    if (lpcds->dwData != SCAN_COPYDATA) return FALSE;
    int iStep;
    std::memcpy(&iStep, lpcds->lpData, sizeof iStep);
    if (iStep != 0 && (iStep < SCAN_STEP_MIN || iStep > SCAN_STEP_MAX)) return FALSE;
    if (iStep != iScanStep) KeepScanStep(iStep);
    if (iStep == 0) StopScanning();
    else StartScanning();
    return TRUE;
}
