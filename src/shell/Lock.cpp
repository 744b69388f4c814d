// The lock, and the grown-up's way through it.
#include "shell/Lock.h"

#include "state/Commands.h"
#include "state/ProgramState.h"
#include "state/Screen.h"
#include "state/Settings.h"

int bUnlocked = 0;
DWORD dwChordStart = 0;

static void ResetLockState(void) {
    bUnlocked = 0;
    dwChordStart = 0;
}
static const int bLockResetKept = KeepStateReset(ResetLockState);

void ApplyLockSetting(HWND hWnd) {
    if (!bLockOn) return;
    SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, TRUE, NULL, 0);
    SetTimer(hWnd, TIMER_LOCK_CHORD, LOCK_CHORD_POLL_MS, NULL);
}

int MayLeave(void) { return !bLockOn || bUnlocked; }

static int ChordHeld(void) { return GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) < 0 && GetKeyState('Q') < 0; }

static void StartChord(void) {
    dwChordStart = GetTickCount();
    // 0 is "not held": a tick count that is 0 is taken as 1.
    if (dwChordStart == 0) dwChordStart = 1;
}

int LockKeyDown(WPARAM wParam) {
    if (!bLockOn || bUnlocked || wParam != 'Q' || !ChordHeld()) return 0;
    // The keyboard repeats a held Q: the chord began with its first press.
    if (dwChordStart == 0) StartChord();
    return 1;
}

// Unlocked: the program ends as soon as nothing holds it. A dialog's loop must have returned
// before Quit runs, so the innermost dialog is cancelled on each tick (About, then Info) until
// the main window is enabled again; a fill or a print job that disables it is let finish.
static void LeaveWhenFree(HWND hWnd) {
    if (!IsWindowEnabled(hWnd)) {
        HWND hDialog = GetActiveWindow();
        if (hDialog && hDialog != hWnd) PostMessageA(hDialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return;
    }
    KillTimer(hWnd, TIMER_LOCK_CHORD);
    // As Quit does: on the page the music stops and the page is saved before the farewell.
    if (iScreenState == SCREEN_PAGE && !bBusy)
        PostMessageA(hWnd, WM_COMMAND, IDC_QUIT, 0);
    else
        PostMessageA(hWnd, WM_CLOSE, 0, 0);
}

void LockChordTimer(HWND hWnd) {
    if (bUnlocked) {
        LeaveWhenFree(hWnd);
        return;
    }
    if (!ChordHeld()) {
        dwChordStart = 0;
        return;
    }
    // Begun inside a dialog, the chord's keys went to the dialog: it began when first seen here.
    if (dwChordStart == 0) StartChord();
    if (GetTickCount() - dwChordStart < LOCK_CHORD_MS) return;
    dwChordStart = 0;
    bUnlocked = 1;
    LeaveWhenFree(hWnd);
}
