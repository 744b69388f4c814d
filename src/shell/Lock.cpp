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

void ApplyLockSetting(void) {
    if (bLockOn) SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, TRUE, NULL, 0);
}

int MayLeave(void) { return !bLockOn || bUnlocked; }

static int ChordHeld(void) { return GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) < 0 && GetKeyState('Q') < 0; }

int LockKeyDown(HWND hWnd, WPARAM wParam) {
    if (!bLockOn || bUnlocked || wParam != 'Q' || !ChordHeld()) return 0;
    // The keyboard repeats a held Q: the chord began with its first press.
    if (dwChordStart == 0) {
        dwChordStart = GetTickCount();
        // 0 is "not held": a tick count that is 0 is taken as 1.
        if (dwChordStart == 0) dwChordStart = 1;
        SetTimer(hWnd, TIMER_LOCK_CHORD, LOCK_CHORD_POLL_MS, NULL);
    }
    return 1;
}

void LockChordTimer(HWND hWnd) {
    if (!ChordHeld()) {
        KillTimer(hWnd, TIMER_LOCK_CHORD);
        dwChordStart = 0;
        return;
    }
    if (GetTickCount() - dwChordStart < LOCK_CHORD_MS) return;
    KillTimer(hWnd, TIMER_LOCK_CHORD);
    dwChordStart = 0;
    bUnlocked = 1;
    // As Quit does: on the page the music stops and the page is saved before the farewell.
    if (iScreenState == SCREEN_PAGE && !bBusy)
        PostMessageA(hWnd, WM_COMMAND, IDC_QUIT, 0);
    else
        PostMessageA(hWnd, WM_CLOSE, 0, 0);
}
