// The page file: a device-independent bitmap file whose magic is "T4". Pages are delivered as
// 1-bit line art and written back as 8-bit pages holding the child's colours.
#pragma once
#include "platform/win32.h"

// The words a failed save is told in (string table).
#define IDS_SAVE_DISK_FULL 60
#define IDS_SAVE_NOT_WRITABLE 61
#define IDS_SAVE_FAILED 62

#define PAGE_MAGIC ((WORD)('T' | ('4' << 8)))

// The info header and all 256 colours, as they lie in the file after the file header.
typedef struct tagPAGEINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[256];
} PAGEINFO;
static_assert(sizeof(PAGEINFO) == 1064, "a page's info header and colour table are 1064 bytes in the file");

// Always describe the page that lpDib holds (or, before the first page, an empty one).
extern BITMAPFILEHEADER bmfPage;
extern PAGEINFO bmiPage;

int LoadPage(LPCSTR lpszName);
int SavePage(LPCSTR lpszName);
// SavePage, and when it fails a message box that says why; 1 when nothing was lost.
int SavePageOrWarn(LPCSTR lpszName);
void WidenRow(const BYTE* lpSource, LPBYTE lpDest, int nCount);

// 1 when the header describes an 8-bit image that lpDib can hold and DrawPage can show.
int IsDrawablePage(const BITMAPINFOHEADER* lpbi);
