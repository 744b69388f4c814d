// Device contexts, bitmaps, device-independent bitmaps, brushes, fonts and text.
// Served by src/platform/gdi/; the classic names, types and results.
#pragma once
#include "platform/win32/types.h"

#pragma pack(push, 2)
// Two-byte packing keeps bfSize at offset 2, right after bfType, as the file stores it. With
// natural alignment it would move to offset 4 and the structure would grow from 14 to 16 bytes, so
// the later fields would be read from the wrong places.
typedef struct tagBITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
} BITMAPFILEHEADER, *LPBITMAPFILEHEADER;
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14, "BITMAPFILEHEADER is stored in files as 14 bytes");

typedef struct tagBITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    // A positive height means the bottom row is stored first; a negative one means the top row is,
    // with the absolute value as the number of rows.
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
} BITMAPINFOHEADER, *LPBITMAPINFOHEADER;
static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER is stored in files as 40 bytes");

// Blue comes first here but red comes first in PALETTEENTRY, so convert between the two member by
// member; a plain memory copy would swap red and blue.
typedef struct tagRGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
} RGBQUAD;

typedef struct tagBITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    // First entry of a colour table that runs on past the structure. Allocate for the real count:
    // 256 colours need 40 + 256 * 4 = 1064 bytes, while sizeof(BITMAPINFO) is only 44.
    RGBQUAD bmiColors[1];
} BITMAPINFO, *LPBITMAPINFO;

typedef struct tagPALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
} PALETTEENTRY;

typedef struct tagLOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    // Runs on past the structure as bmiColors does: 256 entries need 4 + 256 * 4 = 1028 bytes.
    PALETTEENTRY palPalEntry[1];
} LOGPALETTE;

typedef struct tagBITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    // The pointer makes the structure 32 bytes in a 64-bit build and 24 in a 32-bit one, so give
    // GetObjectA sizeof(BITMAP), not a fixed number.
    LPVOID bmBits;
} BITMAP;

#define LF_FACESIZE 32
typedef struct tagLOGFONTA {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
} LOGFONTA;

typedef struct tagTEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
} TEXTMETRICA;

#define BI_RGB 0L
#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1

// Raster operations
#define SRCCOPY 0x00CC0020
#define SRCPAINT 0x00EE0086
// Bits 16 to 23 of a raster operation are its truth table, indexed by pattern * 4 + source * 2 +
// destination. Here 0x88 has bits 3 and 7 set, so the result is 1 only where source and
// destination are both 1, whatever the pattern.
#define SRCAND 0x008800C6
#define SRCINVERT 0x00660046
#define PATCOPY 0x00F00021
#define PATINVERT 0x005A0049
#define DSTINVERT 0x00550009
#define BLACKNESS 0x00000042
#define WHITENESS 0x00FF0062

// Stock objects
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define SYSTEM_FONT 13
#define DEFAULT_GUI_FONT 17

// Pens
#define PS_SOLID 0
#define PS_NULL 5

// Background modes, text alignment, DrawText
#define TRANSPARENT 1
#define OPAQUE 2
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
// Takes effect only together with DT_SINGLELINE.
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_NOPREFIX 0x00000800
// Measures instead of drawing: the rectangle passed in is changed to fit the text, which is why
// DrawTextA takes a non-const LPRECT.
#define DT_CALCRECT 0x00000400
#define DT_END_ELLIPSIS 0x00008000

// Font weights and misc
#define FW_NORMAL 400
#define FW_BOLD 700
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define ANTIALIASED_QUALITY 4
#define DEFAULT_PITCH 0
#define VARIABLE_PITCH 2
// The family sits in the high four bits and the pitch in the low ones, so they combine with OR:
// VARIABLE_PITCH | FF_SWISS is 2 + 32 = 34.
#define FF_SWISS (2 << 4)
#define FF_DONTCARE (0 << 4)

// GetDeviceCaps
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMCOLORS 24
#define LOGPIXELSX 88
// Dots per inch down the page, for turning point sizes into font heights: 12 points at 96 dpi is
// 12 * 96 / 72 = 16 pixels.
#define LOGPIXELSY 90
#define RASTERCAPS 38
#define RC_STRETCHDIB 0x2000
#define RC_BITBLT 1

// Image loading
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#define LR_DEFAULTCOLOR 0x0000
#define LR_CREATEDIBSECTION 0x2000

HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy);
HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits);
HBITMAP LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName);
#define LoadBitmap LoadBitmapA
// Returns the object that was selected before. Keep it and select it back before deleting your own
// object, because an object must not be deleted while a DC still holds it.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);
BOOL DeleteObject(HGDIOBJ ho);
HGDIOBJ GetStockObject(int i);
int GetObjectA(HANDLE h, int c, LPVOID pv);

BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);
BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                int hSrc, DWORD rop);
BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);
int StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc, int SrcWidth,
                  int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop);
int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT StartScan,
                      UINT cLines, const void* lpvBits, const BITMAPINFO* lpbmi, UINT ColorUse);

HBRUSH CreateSolidBrush(COLORREF color);
HPEN CreatePen(int iStyle, int cWidth, COLORREF color);
BOOL Polygon(HDC hdc, const POINT* apt, int cpt);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt);
BOOL LineTo(HDC hdc, int x, int y);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
// Cannot be mistaken for a colour made by RGB, which leaves the top byte zero.
#define CLR_INVALID 0xFFFFFFFF
COLORREF GetPixel(HDC hdc, int x, int y);

HFONT CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                  DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision,
                  DWORD iQuality, DWORD iPitchAndFamily, LPCSTR pszFaceName);
HFONT CreateFontIndirectA(const LOGFONTA* lplf);
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF SetBkColor(HDC hdc, COLORREF color);
int SetBkMode(HDC hdc, int mode);
BOOL TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c);
int DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format);
BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl);
// The same over UTF-16, for texts that hold a file's name as the desktop spells it.
BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c);
int DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format);
BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl);
BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* lptm);
int GetDeviceCaps(HDC hdc, int index);
// Our own addition: a DIB (as StretchDIBits takes it, DIB_RGB_COLORS) written as a new PNG
// file. The file appears complete or not at all; a name that exists already fails with
// ERROR_FILE_EXISTS and is never replaced; a full disk fails with ERROR_DISK_FULL.
BOOL SaveDIBAsPngA(LPCSTR lpFileName, const BITMAPINFO* lpbmi, const VOID* lpBits);

// As macros these replace the bare names everywhere after the include, even a class's own method
// called DrawText. They lead to the code page versions, so UTF-16 text needs the W names written
// out.
#define TextOut TextOutA
#define DrawText DrawTextA
