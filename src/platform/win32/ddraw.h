// The DirectDraw object, used only to switch the display to the program's 800x600 screen and back.
// Served by src/platform/ddraw/; the classic names, types and results.
#pragma once
#include "platform/win32/types.h"

#define DD_OK 0
#define DDERR_GENERIC ((HRESULT)0x80004005L)
#define DDERR_UNSUPPORTED ((HRESULT)0x80004001L)
#define DDSCL_FULLSCREEN 0x00000001L
#define DDSCL_NORMAL 0x00000008L
#define DDSCL_EXCLUSIVE 0x00000010L
#define FAILED(hr) (((HRESULT)(hr)) < 0)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)

struct GUID;

// The object's methods, called through the classic pointer syntax: lpDD->SetDisplayMode (...).
struct IDirectDraw {
    virtual HRESULT SetCooperativeLevel(HWND hWnd, DWORD dwFlags) = 0;
    virtual HRESULT SetDisplayMode(DWORD dwWidth, DWORD dwHeight, DWORD dwBPP) = 0;
    virtual HRESULT RestoreDisplayMode() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IDirectDraw() = default;
};
typedef IDirectDraw* LPDIRECTDRAW;

HRESULT DirectDrawCreate(GUID* lpGUID, LPDIRECTDRAW* lplpDD, void* pUnkOuter);
