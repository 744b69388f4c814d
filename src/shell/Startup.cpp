// Start-up and shut-down.
#include "shell/Startup.h"

#include <cstdio>
#include <cstring>

#include "colouring/ControlPanel.h"
#include "colouring/Dwell.h"
#include "colouring/Scanning.h"
#include "furniture/DialogTemplates.h"
#include "music/MidiManager.h"
#include "music/Waves.h"
#include "page/Gmem.h"
#include "page/PageImage.h"
#include "page/PageList.h"
#include "page/PageWriter.h"
#include "shell/CommandLine.h"
#include "shell/Lock.h"
#include "shell/MainWnd.h"
#include "state/Diagnostics.h"
#include "state/ProgramState.h"
#include "state/Settings.h"
#include "state/TempFile.h"
#include "shell/PictureImport.h"

// Starts the program and takes it down again. WinMain takes the options out of the arguments, asks
// the guard whether another copy runs, then builds the window and its resources, applies the
// settings and pumps messages until ShutDown posts the quit. A later copy never gets as far as a
// window: it reads the first copy's handle from a small shared mapping, sends its pictures and
// scan option there and exits.
INSTANCE_GUARD InstanceGuard;
LPDIRECTDRAW lpDD = NULL;

static const char szMutexBase[] = MAIN_CLASS_NAME;
static const char szMutexMark[] = "S";
static const char szMutexGuid[] = "-6c1e2b7d-4f30-4a8e-9d52-7b3f0e91d5a6";

// The first copy's main window, in memory shared by every running copy of this user.
static HWND* phWndShared = NULL;

static void ResetStartupState(void) {
    InstanceGuard.hMutex = NULL;
    lpDD = NULL;
    phWndShared = NULL;
}
static const int bStartupResetKept = KeepStateReset(ResetStartupState);

// The first copy to ask creates the mapping, later ones open the same memory by name. New memory
// is zeroed, so the slot reads NULL until InitInstance stores the window. The view stays mapped,
// and a failure returns NULL and is tried again on the next call.
static HWND* SharedWindowSlot(void) {
    if (!phWndShared) {
        char szName[80];
        // Mutexes and mappings share one namespace, so the ".shr" ending is needed: under the
        // mutex's own name the mapping could not be created.
        std::snprintf(szName, sizeof szName, "%s%s%s.shr", szMutexBase, szMutexMark, szMutexGuid);
        HANDLE hMap = CreateFileMappingA(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0, sizeof(HWND), szName);
        if (hMap) phWndShared = (HWND*)MapViewOfFile(hMap, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(HWND));
    }
    return phWndShared;
}

INSTANCE_GUARD::INSTANCE_GUARD() : hMutex(NULL) {}

INSTANCE_GUARD::~INSTANCE_GUARD() {
    if (hMutex) CloseHandle(hMutex);
}

int INSTANCE_GUARD::IsFirstInstance(LPCSTR lpszName) {
    hMutex = CreateMutexA(NULL, TRUE, lpszName);
    int bExisted = GetLastError() == ERROR_ALREADY_EXISTS;
    if (hMutex) ReleaseMutex(hMutex);
    if (!bExisted) return 1;
    HWND* phWndShared = SharedWindowSlot();
    HWND hWndFirst = phWndShared ? *phWndShared : NULL;
    if (hWndFirst) {
        if (IsIconic(hWndFirst)) ShowWindow(hWndFirst, SW_RESTORE);
        SetForegroundWindow(hWndFirst);
        EnableWindow(hWndFirst, TRUE);
    }
    // Pictures this copy was asked to open become pages in the copy that runs.
    if (__argc > 1 && __argv && !(hWndFirst && SendPicturesToWindow(hWndFirst, __argc - 1, __argv + 1)))
        std::fprintf(stderr, "tintwell: the copy that runs could not be given the pictures\n");
    // And so does one-switch colouring asked for from the menu.
    if (!(hWndFirst && SendOptionsToWindow(hWndFirst)))
        std::fprintf(stderr, "tintwell: the copy that runs could not be given the settings\n");
    return 0;
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int nCmdShow) {
    char szMutexName[64];
    std::strcpy(szMutexName, szMutexBase);
    std::strcat(szMutexName, szMutexMark);
    std::strcat(szMutexName, szMutexGuid);
    // The settings and the options were read before the display was reached (ReadCommandLine).
    if (!InstanceGuard.IsFirstInstance(szMutexName)) return 0;

    RegisterMainClass(hInstance);
    if (!InitInstance(hInstance, nCmdShow)) return 0;

    ApplyProgramOptions();
    StartDwell();
    if (__argc > 1 && __argv) QueuePictures(hWndMain, __argc - 1, __argv + 1);
    // The intro is up and takes OK at once; the music follows as soon as it is ready.
    MidiManager.StartBeside(MusicFiles, hWndMain);

    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return (int)msg.wParam;
}

void RegisterMainClass(HINSTANCE hInstance) {
    WNDCLASSA wc;
    std::memset(&wc, 0, sizeof wc);
    wc.style = CS_BYTEALIGNCLIENT;
    wc.lpfnWndProc = MainWndProc;
    wc.hInstance = hInstance;
    wc.hIcon = LoadIconA(hInstance, "TWKIcon");
    wc.lpszClassName = MAIN_CLASS_NAME;
    RegisterClassA(&wc);
}

int InitInstance(HINSTANCE hInstance, int nCmdShow) {
    hInst = hInstance;
    HWND hWnd = CreateWindowExA(0, MAIN_CLASS_NAME, "Tintwell 4", WS_POPUP, 0, 0, 800, 600, NULL, NULL, hInstance, NULL);
    if (!hWnd) return 0;
    hWndMain = hWnd;
    if (HWND* phWndShared = SharedWindowSlot()) *phWndShared = hWndMain;

    if (bFullScreen) SetFullScreenMode();
    ApplyLockSetting(hWndMain);
    // One level for the effects and the music, both channels alike.
    DWORD dwLevel = (DWORD)(iVolume * 0xFFFF / 100);
    waveOutSetVolume(NULL, dwLevel | (dwLevel << 16));
    SetMemoryHandler(MemoryHandler);
    if (!AllocPageBuffers()) return 0;
    // Only the copy that holds the data folder writes in it, so every temporary found there was
    // left by a save that never ended (a crash, a power cut).
    RemoveAllTemps(PageFiles[0]);
    RemoveAllTemps(EXTRA_PAGE_FOLDER "\\page");
    FillControlTables();

    hbmTopBottomBorder = LoadBitmapA(hInstance, "TopBottomBorder");
    hbmLeftRightBorder = LoadBitmapA(hInstance, "LeftRightBorder");
    hbmDotPattern = LoadBitmapA(hInstance, "DotPattern");
    hbmDotPatternShadow = LoadBitmapA(hInstance, "DotPatternShadow");
    hbmTitles = LoadBitmapA(hInstance, "Titles");

    LoadWaves(hInst);

    if (!SetTimer(hWndMain, 1, 50, NULL)) {
        MessageBoxA(hWndMain, LoadText(2, 0), LoadText(1, 1), MB_ICONEXCLAMATION);
        ShutDown(hWndMain);
        return 0;
    }
    // The message loop paints the intro, and the OK button it posts for, before the first frame
    // is shown: the child's first click can land on it.
    ShowWindow(hWndMain, nCmdShow);
    return 1;
}

int SetFullScreenMode(void) {
    if (FAILED(DirectDrawCreate(NULL, &lpDD, NULL))) {
        lpDD = NULL;
        LogMessage("DirectDrawCreateEx");
        return 0;
    }
    if (FAILED(lpDD->SetCooperativeLevel(hWndMain, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN))) {
        LogMessage("SetCooperativeLevel");
        return 0;
    }
    if (FAILED(lpDD->SetDisplayMode(800, 600, 32))) {
        LogMessage("SetDisplayMode");
        return 0;
    }
    return 1;
}

// Clearing lpDD makes a second call do nothing.
void RestoreScreenMode(void) {
    if (lpDD) {
        lpDD->RestoreDisplayMode();
        lpDD->Release();
        lpDD = NULL;
    }
}

int ShutDown(HWND hWnd) {
    DestroyCursor(hEditCursor);
    KillTimer(hWnd, 1);
    StopScanning();
    StopDwell();
    StopPictureImport();
    if (hbmDotPattern) DeleteObject(hbmDotPattern);
    DeleteControlPanelBitmaps();
    StopPageWriter();
    FreePageBuffers();
    RestoreScreenMode();
    PostQuitMessage(0);
    return 0;
}

// Gives 1 for Retry, 0 for Cancel or when the box could not be shown.
int MemoryHandler(SIZE_T) {
    return MessageBoxA(hWndMain, "There is not enough memory to play this game.", "Error", MB_RETRYCANCEL) == IDRETRY;
}
