#include "page/PageList.h"

#include "page/PageFile.h"
#include "page/PageImage.h"
#include "shell/Startup.h"

LPCSTR const PageFiles[PAGE_COUNT] = {"dogwood.TW4", "holly.TW4",   "pansies.TW4",
                                      "prickly.TW4", "weeping.tw4", "buy_me4.TW4"};
const int TitleRows[PAGE_COUNT] = {12, 21, 29, 34, 49, 0};
int iPage = 0;

static int StepPage(HWND hWnd, int nStep);
static void GiveUpOnPages(void);

int PageDown(HWND hWnd)
{
    return StepPage(hWnd, 1);
}

int PageUp(HWND hWnd)
{
    return StepPage(hWnd, PAGE_COUNT - 1);
}

static int StepPage(HWND hWnd, int nStep)
{
    // A page whose colouring could not be saved stays on screen; the next turn tries again.
    if (!SavePageOrWarn(PageFiles[iPage])) {
        SetFocus(hWnd);
        return 0;
    }
    // One full turn ends on the page just left; when not even that one loads any more, every
    // page is gone and there is nothing left to colour. iPage names the page on screen all
    // along, so a save at the session's end never writes it under another page's name.
    int iNext = iPage;
    for (int nTried = 0; nTried < PAGE_COUNT; nTried++) {
        iNext = (iNext + nStep) % PAGE_COUNT;
        if (LoadPage(PageFiles[iNext])) {
            iPage = iNext;
            HDC hdc = GetDC(hWndMain);
            DrawPage(hdc);
            ReleaseDC(hWndMain, hdc);
            hdc = GetDC(hWnd);
            DrawTitle(hdc);
            ReleaseDC(hWnd, hdc);
            SetFocus(hWnd);
            return 0;
        }
    }
    GiveUpOnPages();
    return 0;
}

int LoadFirstPage(void)
{
    while (!LoadPage(PageFiles[iPage])) {
        if (iPage == PAGE_COUNT - 1) {
            GiveUpOnPages();
            return 0;
        }
        iPage++;
    }
    return 1;
}

static void GiveUpOnPages(void)
{
    MessageBoxA(hWndMain, LoadText(9, 0), LoadText(5, 1), MB_OK);
    ShutDown(hWndMain);
}

void DrawTitle(HDC hdc)
{
    if (!hbmTitles)
        return;
    HDC hdcTitles = CreateCompatibleDC(hdc);
    HGDIOBJ hOld = SelectObject(hdcTitles, hbmTitles);
    BitBlt(hdc, TITLE_LEFT, TITLE_TOP, TITLE_WIDTH, TITLE_HEIGHT, hdcTitles, 0, TitleRows[iPage] * TITLE_HEIGHT, SRCCOPY);
    SelectObject(hdcTitles, hOld);
    DeleteDC(hdcTitles);
}
