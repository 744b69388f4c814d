// Start-up and shut-down: the entry point, the single-instance guard, the screen mode and the
// out-of-memory box.
#pragma once
#include "platform/win32.h"
#include "state/Instance.h"
#include "state/Resources.h"
#include "state/Texts.h"

class INSTANCE_GUARD {
public:
    INSTANCE_GUARD();
    virtual ~INSTANCE_GUARD();
    int IsFirstInstance(LPCSTR lpszName);

    HANDLE hMutex;
};

extern INSTANCE_GUARD InstanceGuard;
extern LPDIRECTDRAW lpDD;

void RegisterMainClass(HINSTANCE hInstance);
int InitInstance(HINSTANCE hInstance, int nCmdShow);
int SetFullScreenMode(void);
void RestoreScreenMode(void);
int ShutDown(HWND hWnd);
int MemoryHandler(SIZE_T bytes);
