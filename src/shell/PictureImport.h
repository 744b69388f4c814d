// A family's own picture made a page: from the command line, from a second copy of the program
// and from a file dropped on the window. The converter runs as its own program beside ours; the
// new page joins the ring and is the next page the child sees.
#pragma once
#include "platform/win32.h"
#include "state/Commands.h"

// dwData of the WM_COPYDATA by which a second copy hands over its pictures ("TWPI"): the
// absolute paths, each ended by a zero byte.
#define PICTURES_COPYDATA 0x54575049

// The converter's path; empty until FindPageTool looks beside the executable. Tests set it.
extern char szPageTool[1024];

// Where the converter is: beside the executable (installed), or in tools/page/ below it (a
// build tree). 1 when found.
int FindPageTool(void);
// Adds pictures to those waiting and posts WM_IMPORTPICTURES to hWnd.
void QueuePictures(HWND hWnd, int nPictures, char** lpszPictures);
// WM_DROPFILES: the dropped files wait to be imported; the drop is finished.
LRESULT QueueDroppedFiles(HWND hWnd, HDROP hDrop);
// WM_COPYDATA: pictures handed over by a second copy. TRUE when they were taken.
LRESULT QueueCopiedPictures(HWND hWnd, const COPYDATASTRUCT* lpcds);
// The second copy's side: hands its pictures to the first copy's window. 1 when taken.
int SendPicturesToWindow(HWND hWndFirst, int nPictures, char** lpszPictures);
// Makes pages of the waiting pictures when nothing else runs (no fill, wipe, dialog or print
// job; else a later timer tick tries again). The child's colouring is saved first; the first
// new page is shown, or, on the intro screen, is the first page shown after it.
void ImportWaitingPictures(HWND hWnd);
// The page file the intro screen's OK should open first ("pages\\name.tw4"), or empty.
LPCSTR FirstPageAfterIntro(void);
