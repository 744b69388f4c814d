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
// Writes the page on screen now, once any write of the page writer under way has ended (so
// what is saved last is what the child last saw). No message.
int SavePage(LPCSTR lpszName);
// Writes a page given whole (headers and pixels) under lpszName: a temporary of its own beside
// it, flushed, then renamed over it. Safe on any thread; 0 with GetLastError set on failure,
// and the file on disk is then as it was.
int WritePageFile(LPCSTR lpszName, const BITMAPFILEHEADER* lpbmf, const PAGEINFO* lpbmi, const BYTE* lpPixels);
// 1 when the file is a page the program can load; nothing is shown and the page image is not
// touched (the wipe's scratch buffer is).
int IsPageFile(LPCSTR lpszName);
// SavePage, and when it fails a message box that says why; 1 when nothing was lost.
int SavePageOrWarn(LPCSTR lpszName);
// The message box that says why page lpszName could not be saved (dwError from the save).
void TellPageNotSaved(LPCSTR lpszName, DWORD dwError);

// 1 when the header describes an 8-bit image that lpDib can hold and DrawPage can show.
int IsDrawablePage(const BITMAPINFOHEADER* lpbi);
