// Small painting helpers shared by the screens, the owner-drawn buttons and the dialogs.
#pragma once
#include "platform/win32.h"

// Copies the named bitmap resource whole, at its own size, to (x, y); draws nothing when the
// resource is missing.
int DrawBitmapAt(HDC hdc, LPCSTR lpszName, int x, int y);
// Draws a button whose faces are one bitmap each, at the button's top-left corner.
int DrawBitmapButton(const DRAWITEMSTRUCT* lpdis, LPCSTR lpszDown, LPCSTR lpszUp);
// Veils a button's face that takes no click, over whatever it drew.
void DrawNotAvailable(HDC hdc, const RECT* lprc);
// Holds the screen still for at least dwMilliseconds of tick count; no message is processed.
void WaitMilliseconds(DWORD dwMilliseconds);
// Fills in the header of an 8-bit bottom-up DIB of w x h pixels whose colour table has
// nColours entries (the caller fills them in), as StretchDIBits takes it.
void SetPaletteDibHeader(BITMAPINFOHEADER* lpHeader, int w, int h, int nColours);
