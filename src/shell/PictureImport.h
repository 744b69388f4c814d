// A family's own picture made a page: from the command line, from a second copy of the program
// and from a file dropped on the window. The converter runs as its own program beside ours, one
// picture at a time, while the program goes on answering the child; each new page joins the
// ring, and the first one made is the next page the child sees.
#pragma once
#include "platform/win32.h"
#include "state/Commands.h"

// dwData of the WM_COPYDATA by which a second copy hands over its pictures ("TWPI"): the
// absolute paths, each ended by a zero byte.
#define PICTURES_COPYDATA 0x54575049

// The words on the page screen while a page is made of the picture %s.
#define IDS_PICTURE_BEING_MADE 91

// The timer that looks in on the converter while it works, and how often (ms).
#define TIMER_PICTURE 5
#define PICTURE_POLL_MS 20
// How long the converter may work on one picture before it is ended (ms).
#define PAGE_TOOL_PATIENCE 20000

// The converter's path; empty until FindPageTool looks beside the executable. Tests set it.
extern char szPageTool[1024];
// How long the converter may take, PAGE_TOOL_PATIENCE unless a test shortens it.
extern DWORD dwPageToolPatience;

// Where the converter is: beside the executable (installed), or in tools/page/ below it (a
// build tree). 1 when found.
int FindPageTool(void);
// Adds pictures to those waiting and posts WM_IMPORTPICTURES to hWnd. The names are the bytes
// the system gave, handed to the converter as they are.
void QueuePictures(HWND hWnd, int nPictures, char** lpszPictures);
// WM_DROPFILES: the dropped files wait to be imported; the drop is finished.
LRESULT QueueDroppedFiles(HWND hWnd, HDROP hDrop);
// WM_COPYDATA: pictures handed over by a second copy. TRUE when they were taken.
LRESULT QueueCopiedPictures(HWND hWnd, const COPYDATASTRUCT* lpcds);
// The second copy's side: hands its pictures to the first copy's window. 1 when taken.
int SendPicturesToWindow(HWND hWndFirst, int nPictures, char** lpszPictures);
// WM_IMPORTPICTURES and the timers: looks in on the converter, starts it on the next waiting
// picture, and, when nothing else runs (no fill, wipe, dialog or print job), shows what it
// made: the first new page (the child's colouring saved first; on the intro screen it is the
// first page shown after it), and at the end one box for every picture that made no page.
void ImportWaitingPictures(HWND hWnd);
// 1 while the converter works on a picture.
int PictureBeingMade(void);
// 1 while pages made or refusals wait to be shown.
int PictureResultsWaiting(void);
// On the page screen while a page is made: an hourglass and the picture's name.
void DrawPictureNotice(HDC hdc);
// 1 when the rectangle lies within the notice's place (its coming and going repaints only that).
int InPictureNotice(const RECT* lprc);
// The same straight onto the window, after a fill, a wipe or a page turn drew the page over it.
void RedrawPictureNotice(HWND hWnd);
// The session or the program ends: a converter still at work is ended, the pictures dropped.
void StopPictureImport(void);
// The page file the intro screen's OK should open first ("pages\\name.tw4"), or empty.
LPCSTR FirstPageAfterIntro(void);
