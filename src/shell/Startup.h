// Start-up and shut-down: the entry point, the single-instance guard, the message-box texts
// and the out-of-memory handler.
#pragma once
#include "platform/win32.h"

typedef int (*MEMORY_HANDLER)(SIZE_T bytes);

class INSTANCE_GUARD {
public:
    INSTANCE_GUARD();
    virtual ~INSTANCE_GUARD();
    int IsFirstInstance(LPCSTR lpszName);

    HANDLE hMutex;
};

extern INSTANCE_GUARD InstanceGuard;
extern HINSTANCE hInst;
extern HWND hWndMain;
extern LPDIRECTDRAW lpDD;
extern MEMORY_HANDLER lpfnMemoryHandler;

// Furniture bitmaps loaded once at start-up.
extern HBITMAP hbmTopBottomBorder;
extern HBITMAP hbmLeftRightBorder;
extern HBITMAP hbmDotPattern;
extern HBITMAP hbmDotPatternShadow;
extern HBITMAP hbmTitles;

void RegisterMainClass(HINSTANCE hInstance);
int InitInstance(HINSTANCE hInstance, int nCmdShow);
int SetFullScreenMode(void);
void RestoreScreenMode(void);
int ShutDown(HWND hWnd);
LPSTR LoadText(UINT uId, int iSlot);
MEMORY_HANDLER SetMemoryHandler(MEMORY_HANDLER lpfnHandler);
int MemoryHandler(SIZE_T bytes);
