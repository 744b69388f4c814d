// The page file: a device-independent bitmap file whose magic is "T4". Pages are delivered as
// 1-bit line art and written back as 8-bit pages holding the child's colours.
#pragma once
#include "platform/win32.h"
#include "page/PageFormat.h"

// The words a failed save is told in (string table).
#define IDS_SAVE_DISK_FULL 60
#define IDS_SAVE_NOT_WRITABLE 61
#define IDS_SAVE_FAILED 62

// Always describe the page that lpDib holds (or, before the first page, an empty one).
extern BITMAPFILEHEADER bmfPage;
extern PAGEINFO bmiPage;

int LoadPage(LPCSTR lpszName);
int SavePage(LPCSTR lpszName);
// 1 when the file is a page the program can load; nothing is shown and the page image is not
// touched (the wipe's scratch buffer is).
int IsPageFile(LPCSTR lpszName);
// SavePage, and when it fails a message box that says why; 1 when nothing was lost.
int SavePageOrWarn(LPCSTR lpszName);

// 1 when the header describes an 8-bit image that lpDib can hold and DrawPage can show.
int IsDrawablePage(const BITMAPINFOHEADER* lpbi);
