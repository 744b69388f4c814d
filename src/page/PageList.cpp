// The ring of pages: moving through it, the family's pages found in the pages folder, and
// the title strip.
#include "page/PageList.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "page/PageFile.h"
#include "page/PageImage.h"
#include "state/Commands.h"
#include "state/Instance.h"
#include "state/ProgramState.h"
#include "state/Resources.h"
#include "state/Texts.h"

LPCSTR const PageFiles[PAGE_COUNT] = {"dogwood.TW4", "holly.TW4",   "pansies.TW4",
                                      "prickly.TW4", "weeping.tw4", "buy_me4.TW4"};
const int TitleRows[PAGE_COUNT] = {12, 21, 29, 34, 49, 0};
int iPage = 0;
int nPages = PAGE_COUNT;

#define MAX_EXTRA_PAGES (MAX_PAGES - PAGE_COUNT)
typedef struct tagEXTRA_PAGE {
    char szFile[sizeof EXTRA_PAGE_FOLDER + MAX_PATH];  // the folder, a backslash and the name
    char szTitle[TITLE_TEXT_SIZE];
} EXTRA_PAGE;
static EXTRA_PAGE ExtraPages[MAX_EXTRA_PAGES];

static void ResetPageListState(void) {
    iPage = 0;
    nPages = PAGE_COUNT;
    std::memset(ExtraPages, 0, sizeof ExtraPages);
}
static const int bPageListResetKept = KeepStateReset(ResetPageListState);

// The strip's own colours: dark capitals on the plaque.
#define TITLE_PAPER RGB(0xF7, 0xEC, 0xCB)
#define TITLE_INK RGB(0x3A, 0x20, 0x08)
// The title's sizes in pixels, tried from the largest, and its margin at either end.
#define TITLE_FONT_LARGEST 10
#define TITLE_FONT_SMALLEST 8
#define TITLE_INSET 2

static int StepPage(HWND hWnd, int nStep);
static void GiveUpOnPages(void);

int PageDown(HWND hWnd)
{
    return StepPage(hWnd, 1);
}

int PageUp(HWND hWnd)
{
    return StepPage(hWnd, nPages - 1);
}

LPCSTR PageFileName(int i)
{
    if (i >= 0 && i < PAGE_COUNT)
        return PageFiles[i];
    if (i >= PAGE_COUNT && i < nPages)
        return ExtraPages[i - PAGE_COUNT].szFile;
    return "";
}

LPCSTR PageTitleText(int i)
{
    static char szTitle[TITLE_TEXT_SIZE];
    if (i >= 0 && i < PAGE_COUNT) {
        if (LoadStringA(hInst, IDS_PAGE_TITLE + i, szTitle, sizeof szTitle) <= 0)
            szTitle[0] = 0;
        return szTitle;
    }
    if (i >= PAGE_COUNT && i < nPages)
        return ExtraPages[i - PAGE_COUNT].szTitle;
    return "";
}

static int StepPage(HWND hWnd, int nStep)
{
    // A page whose colouring could not be saved stays on screen; the next turn tries again.
    if (!SavePageOrWarn(PageFileName(iPage))) {
        SetFocus(hWnd);
        return 0;
    }
    // One full turn ends on the page just left; when not even that one loads any more, every
    // page is gone and there is nothing left to colour. iPage names the page on screen all
    // along, so a save at the session's end never writes it under another page's name.
    int iNext = iPage;
    for (int nTried = 0; nTried < nPages; nTried++) {
        iNext = (iNext + nStep) % nPages;
        if (LoadPage(PageFileName(iNext))) {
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

int LoadFirstPageFrom(LPCSTR lpszFirst)
{
    FindExtraPages();
    for (int i = 0; lpszFirst[0] && i < nPages; i++) {
        if (lstrcmpiA(PageFileName(i), lpszFirst) == 0 && LoadPage(PageFileName(i))) {
            iPage = i;
            return 1;
        }
    }
    while (!LoadPage(PageFileName(iPage))) {
        if (iPage == nPages - 1) {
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
    SendMessageA(hWndMain, WM_GIVEUP, 0, 0);
}

void TitleFromFileName(LPCSTR lpszFileName, LPSTR lpszTitle, int cchTitle)
{
    int nLength = (int)std::strlen(lpszFileName);
    const char* lpszDot = std::strrchr(lpszFileName, '.');
    if (lpszDot && lpszDot != lpszFileName)
        nLength = (int)(lpszDot - lpszFileName);
    int nOut = 0;
    for (int i = 0; i < nLength && nOut < cchTitle - 1; i++) {
        char c = lpszFileName[i];
        if (c == '_' || c == ' ')
            c = ' ';
        else if (IsCharAlphaNumericA(c))
            CharUpperBuffA(&c, 1);
        else if (c != '-')
            continue;
        // One space between words, none at the start.
        if (c == ' ' && (nOut == 0 || lpszTitle[nOut - 1] == ' '))
            continue;
        lpszTitle[nOut++] = c;
    }
    while (nOut > 0 && lpszTitle[nOut - 1] == ' ')
        nOut--;
    lpszTitle[nOut] = 0;
}

// A name is data: one that the file calls would read as a path ('\\' is a separator to them) or
// that holds control characters is no page of the ring.
static int IsPlainName(LPCSTR lpszName)
{
    for (const char* p = lpszName; *p; p++)
        if (*p == '\\' || *p == '/' || (unsigned char)*p < ' ')
            return 0;
    return lpszName[0] != '.';
}

static int HasPageExtension(LPCSTR lpszName)
{
    size_t n = std::strlen(lpszName);
    if (n < 5)
        return 0;
    const char* e = lpszName + n - 4;
    return e[0] == '.' && (e[1] == 't' || e[1] == 'T') && (e[2] == 'w' || e[2] == 'W') && e[3] == '4';
}

// In order of their names as a person reads them: without regard to case, then as spelled.
static bool EarlierName(const std::string& a, const std::string& b)
{
    int nOrder = lstrcmpiA(a.c_str(), b.c_str());
    return nOrder != 0 ? nOrder < 0 : a < b;
}

int FindExtraPages(void)
{
    nPages = PAGE_COUNT;
    WIN32_FIND_DATAA fd;
    HANDLE hFind = FindFirstFileA(EXTRA_PAGE_FOLDER "\\*", &fd);
    if (hFind == INVALID_HANDLE_VALUE)
        return 0;
    // Every name first, in order, so that a folder with more pages than the ring holds gives
    // the first of them by name, the same ones at every start.
    std::vector<std::string> aNames;
    do {
        if (fd.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
            continue;
        if (!IsPlainName(fd.cFileName) || !HasPageExtension(fd.cFileName))
            continue;
        if (std::strlen(fd.cFileName) + sizeof EXTRA_PAGE_FOLDER + 1 > MAX_PATH)
            continue;
        aNames.push_back(fd.cFileName);
    } while (FindNextFileA(hFind, &fd));
    FindClose(hFind);
    std::sort(aNames.begin(), aNames.end(), EarlierName);

    int nFound = 0;
    for (const std::string& strName : aNames) {
        EXTRA_PAGE* lpPage = &ExtraPages[nFound < MAX_EXTRA_PAGES ? nFound : MAX_EXTRA_PAGES - 1];
        char szFile[sizeof lpPage->szFile];
        std::snprintf(szFile, sizeof szFile, "%s\\%s", EXTRA_PAGE_FOLDER, strName.c_str());
        // A page the reader refuses stays out of the ring, without a word to the child.
        if (!IsPageFile(szFile))
            continue;
        if (nFound == MAX_EXTRA_PAGES) {
            std::fprintf(stderr, "tintwell: the ring holds %d of the family's pages; %s and those after it are left out\n",
                         MAX_EXTRA_PAGES, szFile);
            break;
        }
        std::memcpy(lpPage->szFile, szFile, sizeof szFile);
        TitleFromFileName(strName.c_str(), lpPage->szTitle, sizeof lpPage->szTitle);
        nFound++;
    }
    nPages = PAGE_COUNT + nFound;
    return nFound;
}

// A family's page has no row in the title bitmap: its name is written in the strip's style,
// a size smaller where it is long, and shortened at its end where even that is too wide, so
// it always reads from its first word.
static void DrawTitleText(HDC hdc, LPCSTR lpszTitle)
{
    RECT rc = {TITLE_LEFT, TITLE_TOP, TITLE_LEFT + TITLE_WIDTH, TITLE_TOP + TITLE_HEIGHT};
    HBRUSH hbrPaper = CreateSolidBrush(TITLE_PAPER);
    FillRect(hdc, &rc, hbrPaper);
    DeleteObject(hbrPaper);
    rc.left += TITLE_INSET;
    rc.right -= TITLE_INSET;
    HFONT hFont = NULL;
    HGDIOBJ hOld = NULL;
    for (int nHeight = TITLE_FONT_LARGEST; nHeight >= TITLE_FONT_SMALLEST; nHeight--) {
        if (hFont) {
            SelectObject(hdc, hOld);
            DeleteObject(hFont);
        }
        hFont = CreateFontA(-nHeight, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            DEFAULT_QUALITY, DEFAULT_PITCH, "arial");
        hOld = SelectObject(hdc, hFont);
        SIZE size;
        if (GetTextExtentPoint32A(hdc, lpszTitle, (int)strlen(lpszTitle), &size) && size.cx <= rc.right - rc.left)
            break;
    }
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, TITLE_INK);
    DrawTextA(hdc, lpszTitle, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(hdc, hOld);
    DeleteObject(hFont);
}

void DrawTitle(HDC hdc)
{
    if (iPage >= PAGE_COUNT) {
        DrawTitleText(hdc, PageTitleText(iPage));
        return;
    }
    if (!hbmTitles)
        return;
    HDC hdcTitles = CreateCompatibleDC(hdc);
    HGDIOBJ hOld = SelectObject(hdcTitles, hbmTitles);
    BitBlt(hdc, TITLE_LEFT, TITLE_TOP, TITLE_WIDTH, TITLE_HEIGHT, hdcTitles, 0, TitleRows[iPage] * TITLE_HEIGHT, SRCCOPY);
    SelectObject(hdcTitles, hOld);
    DeleteDC(hdcTitles);
}
