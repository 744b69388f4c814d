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
#include "state/Settings.h"
#include "state/TempFile.h"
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
    // The title as the file's name spells it, for the strip (any letter the desktop has).
    WCHAR szWideTitle[TITLE_TEXT_SIZE];
    // A class's page: the class's file, read until the child's own copy (szFile, in
    // CLASS_PAGE_FOLDER) is made at the first visit. Empty for the family's pages.
    char szSource[MAX_PATH];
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

// A class's page is copied into the child's folder when the child first comes to it: the
// class's folder is never written, and each child colours a copy of their own.
#define CLASS_PAGE_MAX_BYTES (16 * 1024 * 1024)
static int MakeOwnCopy(const EXTRA_PAGE* lpPage)
{
    HFILE hSource = _lopen(lpPage->szSource, OF_READ | OF_SHARE_DENY_WRITE);
    if (hSource == HFILE_ERROR)
        return 0;
    std::vector<char> aBytes(CLASS_PAGE_MAX_BYTES + 1);
    LONG lRead = _hread(hSource, aBytes.data(), (LONG)aBytes.size());
    _lclose(hSource);
    if (lRead <= 0 || lRead > CLASS_PAGE_MAX_BYTES)
        return 0;
    CreateDirectoryA(CLASS_PAGE_FOLDER, NULL);
    char szTemp[MAX_PATH];
    HANDLE hFile = CreateTempBeside(lpPage->szFile, szTemp);
    if (hFile == INVALID_HANDLE_VALUE)
        return 0;
    DWORD dwWritten = 0;
    int bWritten = WriteFile(hFile, aBytes.data(), (DWORD)lRead, &dwWritten, NULL) && dwWritten == (DWORD)lRead &&
                   FlushFileBuffers(hFile);
    int bClosed = CloseHandle(hFile);
    // Never over a copy the child already has.
    if (bWritten && bClosed && MoveFileExA(szTemp, lpPage->szFile, MOVEFILE_WRITE_THROUGH))
        return 1;
    DeleteFileA(szTemp);
    return 0;
}

static int OwnCopyExists(LPCSTR lpszFile)
{
    HFILE hFile = _lopen(lpszFile, OF_READ);
    if (hFile == HFILE_ERROR)
        return 0;
    _lclose(hFile);
    return 1;
}

// Page i of the ring into lpDib: a class's page from the child's own copy, made first if need
// be; when it cannot be made (a folder that cannot be written) the class's file is shown.
static int LoadRingPage(int i)
{
    if (i < PAGE_COUNT || i >= nPages || !ExtraPages[i - PAGE_COUNT].szSource[0])
        return LoadPage(PageFileName(i));
    const EXTRA_PAGE* lpPage = &ExtraPages[i - PAGE_COUNT];
    if (!OwnCopyExists(lpPage->szFile) && !MakeOwnCopy(lpPage))
        return LoadPage(lpPage->szSource);
    return LoadPage(lpPage->szFile);
}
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

LPCWSTR PageWideTitle(int i)
{
    if (i >= PAGE_COUNT && i < nPages)
        return ExtraPages[i - PAGE_COUNT].szWideTitle;
    return u"";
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
        if (LoadRingPage(iNext)) {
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
        if (lstrcmpiA(PageFileName(i), lpszFirst) == 0 && LoadRingPage(i)) {
            iPage = i;
            return 1;
        }
    }
    while (!LoadRingPage(iPage)) {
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

void TitleFromWideName(LPCWSTR lpszFileName, LPWSTR lpszTitle, int cchTitle)
{
    int nLength = 0;
    while (lpszFileName[nLength])
        nLength++;
    for (int i = nLength - 1; i > 0; i--)
        if (lpszFileName[i] == u'.') {
            nLength = i;
            break;
        }
    int nOut = 0;
    for (int i = 0; i < nLength && nOut < cchTitle - 1; i++) {
        WCHAR c = lpszFileName[i];
        if (c == u'_' || c == u' ')
            c = u' ';
        else if (IsCharAlphaNumericW(c))
            CharUpperBuffW(&c, 1);
        else if (c != u'-')
            continue;
        if (c == u' ' && (nOut == 0 || lpszTitle[nOut - 1] == u' '))
            continue;
        lpszTitle[nOut++] = c;
    }
    while (nOut > 0 && lpszTitle[nOut - 1] == u' ')
        nOut--;
    lpszTitle[nOut] = 0;
}

int FoundFileName(const WIN32_FIND_DATAW* lpfd, LPSTR lpszName, int cchName)
{
    BOOL bLacks = FALSE;
    int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, lpfd->cFileName, -1, lpszName, cchName, NULL, &bLacks);
    if (n > 0 && !bLacks)
        return 1;
    n = WideCharToMultiByte(CP_ACP, 0, lpfd->cAlternateFileName, -1, lpszName, cchName, NULL, &bLacks);
    if (n > 1 && !bLacks)
        return 1;
    lpszName[0] = 0;
    return 0;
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

// A page file found: the name the file calls open it by, and its name as the desktop spells it.
struct PAGE_NAME {
    std::string File;
    std::u16string Shown;
    std::string Sorted;  // its letters in the code page, a Latin letter it lacks as its base letter
};

static int IsDigitChar(char c)
{
    return c >= '0' && c <= '9';
}

// Two names compared as a person reads them: without regard to case, and a number in them by
// its value, so that "pic 2" comes before "pic 10" (a camera's or a scanner's numbered pictures).
static int CompareNamesAsRead(const std::string& a, const std::string& b)
{
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const int bDigits = IsDigitChar(a[i]) && IsDigitChar(b[j]);
        size_t iEnd = i, jEnd = j;
        while (iEnd < a.size() && IsDigitChar(a[iEnd]) == bDigits)
            iEnd++;
        while (jEnd < b.size() && IsDigitChar(b[jEnd]) == bDigits)
            jEnd++;
        std::string PartA = a.substr(i, iEnd - i), PartB = b.substr(j, jEnd - j);
        int nOrder;
        if (bDigits) {
            // Leading zeros count for nothing; then the longer number is the larger.
            PartA.erase(0, std::min(PartA.find_first_not_of('0'), PartA.size() - 1));
            PartB.erase(0, std::min(PartB.find_first_not_of('0'), PartB.size() - 1));
            nOrder = PartA.size() != PartB.size() ? (PartA.size() < PartB.size() ? -1 : 1)
                                                  : PartA.compare(PartB);
        } else {
            nOrder = lstrcmpiA(PartA.c_str(), PartB.c_str());
        }
        if (nOrder != 0)
            return nOrder;
        i = iEnd;
        j = jEnd;
    }
    return (i < a.size()) - (j < b.size());
}

// In order of their names as a person reads them: without regard to case, numbers by their
// value, then as spelled.
static bool EarlierName(const PAGE_NAME& a, const PAGE_NAME& b)
{
    int nOrder = CompareNamesAsRead(a.Sorted, b.Sorted);
    if (nOrder != 0)
        return nOrder < 0;
    nOrder = lstrcmpiA(a.Sorted.c_str(), b.Sorted.c_str());
    if (nOrder != 0)
        return nOrder < 0;
    return a.Shown != b.Shown ? a.Shown < b.Shown : a.File < b.File;
}

// The page files of a folder, in order of their names, as FindFirstFileW finds them: a name
// the code page cannot spell (Greek under the Western code page) is opened by its short name.
static std::vector<PAGE_NAME> PageNamesIn(LPCSTR lpszFolder, int bSayIfUnread)
{
    std::vector<PAGE_NAME> aNames;
    char szPattern[MAX_PATH + 4];
    if (std::snprintf(szPattern, sizeof szPattern, "%s\\*", lpszFolder) >= (int)sizeof szPattern)
        return aNames;
    WCHAR szWidePattern[MAX_PATH + 4];
    if (MultiByteToWideChar(CP_ACP, 0, szPattern, -1, szWidePattern, MAX_PATH + 4) <= 0)
        return aNames;
    WIN32_FIND_DATAW fd;
    HANDLE hFind = FindFirstFileW(szWidePattern, &fd);
    if (hFind == INVALID_HANDLE_VALUE) {
        // A class's folder mistyped or closed to the pupil: the administrator reads why there are
        // no class pages where the settings' other complaints go. An empty folder is no fault.
        if (bSayIfUnread && GetLastError() != ERROR_FILE_NOT_FOUND)
            std::fprintf(stderr, "tintwell: the class's pages %s cannot be read; none of them is shown\n", lpszFolder);
        return aNames;
    }
    // Every name first, in order, so that a folder with more pages than the ring holds gives
    // the first of them by name, the same ones at every start.
    do {
        if (fd.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
            continue;
        PAGE_NAME Name;
        char szName[MAX_PATH];
        if (!FoundFileName(&fd, szName, sizeof szName))
            continue;
        if (!IsPlainName(szName) || !HasPageExtension(szName))
            continue;
        if (std::strlen(szName) + sizeof EXTRA_PAGE_FOLDER + 1 > MAX_PATH)
            continue;
        Name.File = szName;
        Name.Shown = fd.cFileName;
        WideCharToMultiByte(CP_ACP, 0, fd.cFileName, -1, szName, sizeof szName, NULL, NULL);
        Name.Sorted = szName;
        aNames.push_back(Name);
    } while (FindNextFileW(hFind, &fd));
    FindClose(hFind);
    std::sort(aNames.begin(), aNames.end(), EarlierName);
    return aNames;
}

// Adds the pages of one folder to the ring; lpszSourceFolder is the class's folder, or NULL
// for the family's own pages.
static void AddPagesOf(LPCSTR lpszFolder, LPCSTR lpszSourceFolder, int* lpnFound)
{
    LPCSTR lpszRead = lpszSourceFolder ? lpszSourceFolder : lpszFolder;
    for (const PAGE_NAME& Name : PageNamesIn(lpszRead, lpszSourceFolder != NULL)) {
        const std::string& strName = Name.File;
        EXTRA_PAGE* lpPage = &ExtraPages[*lpnFound < MAX_EXTRA_PAGES ? *lpnFound : MAX_EXTRA_PAGES - 1];
        char szFile[sizeof lpPage->szFile];
        char szSource[sizeof lpPage->szSource] = "";
        std::snprintf(szFile, sizeof szFile, "%s\\%s", lpszFolder, strName.c_str());
        if (lpszSourceFolder &&
            std::snprintf(szSource, sizeof szSource, "%s/%s", lpszSourceFolder, strName.c_str()) >= (int)sizeof szSource)
            continue;
        // A page the reader refuses stays out of the ring, without a word to the child.
        if (!IsPageFile(szSource[0] && !OwnCopyExists(szFile) ? szSource : szFile))
            continue;
        if (*lpnFound == MAX_EXTRA_PAGES) {
            std::fprintf(stderr, "tintwell: the ring holds %d of the family's pages; %s and those after it are left out\n",
                         MAX_EXTRA_PAGES, szFile);
            return;
        }
        std::memcpy(lpPage->szFile, szFile, sizeof szFile);
        std::memcpy(lpPage->szSource, szSource, sizeof szSource);
        TitleFromWideName(Name.Shown.c_str(), lpPage->szWideTitle, TITLE_TEXT_SIZE);
        // The title in the code page names a picture saved of the page.
        if (WideCharToMultiByte(CP_ACP, 0, lpPage->szWideTitle, -1, lpPage->szTitle, sizeof lpPage->szTitle, NULL, NULL) <= 0)
            lpPage->szTitle[0] = 0;
        (*lpnFound)++;
    }
}

int FindExtraPages(void)
{
    nPages = PAGE_COUNT;
    int nFound = 0;
    // The class's pages come after the six and before the family's own.
    if (szClassPages[0])
        AddPagesOf(CLASS_PAGE_FOLDER, szClassPages, &nFound);
    AddPagesOf(EXTRA_PAGE_FOLDER, NULL, &nFound);
    nPages = PAGE_COUNT + nFound;
    return nFound;
}

// A family's page has no row in the title bitmap: its name is written in the strip's style,
// a size smaller where it is long, and shortened at its end where even that is too wide, so
// it always reads from its first word.
static void DrawTitleText(HDC hdc, LPCWSTR lpszTitle)
{
    int nTitle = 0;
    while (lpszTitle[nTitle])
        nTitle++;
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
        if (GetTextExtentPoint32W(hdc, lpszTitle, nTitle, &size) && size.cx <= rc.right - rc.left)
            break;
    }
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, TITLE_INK);
    DrawTextW(hdc, lpszTitle, nTitle, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(hdc, hOld);
    DeleteObject(hFont);
}

void DrawTitle(HDC hdc)
{
    if (iPage >= PAGE_COUNT) {
        DrawTitleText(hdc, PageWideTitle(iPage));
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
