// A family's own picture made a page. The converter (tintwell-page) is run as a program of its
// own, one picture after another, and never waited for: the timers look in on it, so the child
// goes on colouring and turning pages meanwhile, and one that works longer than its patience
// is ended. Its arguments are quoted for CreateProcessA, which splits them back without a
// shell; it answers with the path of each page it wrote and an exit status that says why a
// picture made none.
#include "shell/PictureImport.h"
#include "shell/PictureRefusals.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "colouring/Input.h"
#include "page/PageFile.h"
#include "page/PageImage.h"
#include "page/PageList.h"
#include "state/Instance.h"
#include "state/ProgramState.h"
#include "state/Resources.h"
#include "state/Screen.h"
#include "state/Texts.h"

char szPageTool[1024] = "";
DWORD dwPageToolPatience = PAGE_TOOL_PATIENCE;

// The converter's exit status for a page written (PictureRefusals.h has the others).
#define TOOL_WRITTEN 0

// Pictures waiting to become pages, in the order they came.
static std::vector<std::string> WaitingPictures;
// The converter at work: its process, the read end of its output, the picture, its start.
static HANDLE hConverter = NULL;
static HANDLE hConverterOutput = NULL;
static std::string ConverterPicture;
static DWORD dwConverterStarted = 0;
// What this round of pictures made, waiting to be shown when nothing else runs: the new pages
// (as the ring names them) and the refusals, all in one box at the round's end.
static std::vector<std::string> MadePages;
static std::vector<REFUSAL> Refusals;
// Whether a page of this round has been shown (only the first is; the rest join the ring).
static int bRoundShown = 0;
// Set while the results are shown: a box runs a modal loop whose timer ticks come back here.
static int bShowingResults = 0;
static char szFirstPage[MAX_PATH] = "";

static void EndConverter(void) {
    if (hConverter) {
        TerminateProcess(hConverter, 1);
        CloseHandle(hConverter);
    }
    if (hConverterOutput) CloseHandle(hConverterOutput);
    hConverter = NULL;
    hConverterOutput = NULL;
    ConverterPicture.clear();
}

static void ResetPictureImport(void) {
    EndConverter();
    WaitingPictures.clear();
    MadePages.clear();
    Refusals.clear();
    bRoundShown = 0;
    bShowingResults = 0;
    szFirstPage[0] = 0;
    szPageTool[0] = 0;
    dwPageToolPatience = PAGE_TOOL_PATIENCE;
}
static const int bPictureImportResetKept = KeepStateReset(ResetPictureImport);

static int IsProgramFile(const std::string& path) {
    WIN32_FIND_DATAA fd;
    HANDLE hFind = FindFirstFileA(path.c_str(), &fd);
    if (hFind == INVALID_HANDLE_VALUE) return 0;
    FindClose(hFind);
    return !(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

int FindPageTool(void) {
    if (szPageTool[0]) return 1;
    char szExe[1024];
    DWORD n = GetModuleFileNameA(NULL, szExe, sizeof szExe);
    if (n == 0) return 0;
    std::string folder(szExe, n);
    folder.erase(folder.find_last_of('/') + 1);
    const char* const Places[] = {"tintwell-page", "tools/page/tintwell-page"};
    for (const char* lpszPlace : Places) {
        std::string path = folder + lpszPlace;
        if (path.size() < sizeof szPageTool && IsProgramFile(path)) {
            std::strcpy(szPageTool, path.c_str());
            return 1;
        }
    }
    return 0;
}

void QueuePictures(HWND hWnd, int nPictures, char** lpszPictures) {
    int nAdded = 0;
    for (int i = 0; i < nPictures; i++) {
        if (lpszPictures[i] && lpszPictures[i][0]) {
            WaitingPictures.push_back(lpszPictures[i]);
            nAdded++;
        }
    }
    if (nAdded) PostMessageA(hWnd, WM_IMPORTPICTURES, 0, 0);
}

LRESULT QueueDroppedFiles(HWND hWnd, HDROP hDrop) {
    UINT nFiles = DragQueryFileA(hDrop, 0xFFFFFFFF, NULL, 0);
    std::vector<std::string> Files;
    for (UINT i = 0; i < nFiles; i++) {
        std::string path(DragQueryFileA(hDrop, i, NULL, 0) + 1, '\0');
        path.resize(DragQueryFileA(hDrop, i, &path[0], (UINT)path.size()));
        Files.push_back(path);
    }
    DragFinish(hDrop);
    std::vector<char*> Names;
    for (auto& f : Files) Names.push_back(&f[0]);
    QueuePictures(hWnd, (int)Names.size(), Names.data());
    return 0;
}

LRESULT QueueCopiedPictures(HWND hWnd, const COPYDATASTRUCT* lpcds) {
    if (!lpcds || lpcds->dwData != PICTURES_COPYDATA || !lpcds->lpData) return FALSE;
    const char* p = (const char*)lpcds->lpData;
    const char* lpEnd = p + lpcds->cbData;
    // Only whole names: each one is ended by its zero byte.
    std::vector<std::string> Files;
    while (p < lpEnd) {
        const char* z = (const char*)std::memchr(p, 0, (size_t)(lpEnd - p));
        if (!z) break;
        if (z > p) Files.push_back(std::string(p, z));
        p = z + 1;
    }
    std::vector<char*> Names;
    for (auto& f : Files) Names.push_back(&f[0]);
    QueuePictures(hWnd, (int)Names.size(), Names.data());
    return TRUE;
}

static int SendPictureData(HWND hWndFirst, std::string& Data) {
    if (Data.empty()) return 1;
    COPYDATASTRUCT cds;
    cds.dwData = PICTURES_COPYDATA;
    cds.cbData = (DWORD)Data.size();
    cds.lpData = &Data[0];
    int bTaken = SendMessageA(hWndFirst, WM_COPYDATA, 0, (LPARAM)&cds) ? 1 : 0;
    Data.clear();
    return bTaken;
}

int SendPicturesToWindow(HWND hWndFirst, int nPictures, char** lpszPictures) {
    // One message holds at most 64 KB: a long list goes in several.
    const size_t cbMost = 60000;
    std::string Data;
    int bAllTaken = 1;
    for (int i = 0; i < nPictures; i++) {
        if (!lpszPictures[i] || !lpszPictures[i][0]) continue;
        size_t cb = std::strlen(lpszPictures[i]) + 1;
        if (cb > cbMost) continue;
        if (Data.size() + cb > cbMost && !SendPictureData(hWndFirst, Data)) bAllTaken = 0;
        Data.append(lpszPictures[i], cb);
    }
    if (!SendPictureData(hWndFirst, Data)) bAllTaken = 0;
    return bAllTaken;
}

// One argument for CreateProcessA: in quotes, with the backslashes before a quote doubled and
// the quote escaped, so that it is read back exactly as it is.
static void AppendArgument(std::string& Line, const std::string& Arg) {
    if (!Line.empty()) Line += ' ';
    Line += '"';
    size_t nSlashes = 0;
    for (char c : Arg) {
        if (c == '\\') {
            nSlashes++;
            continue;
        }
        Line.append(c == '"' ? nSlashes * 2 + 1 : nSlashes, '\\');
        nSlashes = 0;
        Line += c;
    }
    Line.append(nSlashes * 2, '\\');
    Line += '"';
}

// Starts the converter on one picture, its output into a pipe. 0 when it could not be started.
static int StartPageTool(const std::string& Picture) {
    if (!FindPageTool()) return 0;
    std::string Line;
    AppendArgument(Line, szPageTool);
    AppendArgument(Line, "import");
    AppendArgument(Line, "--porcelain");
    // The picture is a name, never an option, whatever it begins with.
    AppendArgument(Line, "--");
    AppendArgument(Line, Picture);
    HANDLE hRead, hWrite;
    if (!CreatePipe(&hRead, &hWrite, NULL, 0)) return 0;
    STARTUPINFOA si;
    std::memset(&si, 0, sizeof si);
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = hWrite;
    PROCESS_INFORMATION pi;
    BOOL bStarted = CreateProcessA(szPageTool, &Line[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi);
    CloseHandle(hWrite);
    if (!bStarted) {
        CloseHandle(hRead);
        return 0;
    }
    hConverter = pi.hProcess;
    hConverterOutput = hRead;
    ConverterPicture = Picture;
    dwConverterStarted = GetTickCount();
    return 1;
}

// The converter has ended: its status, and the first page it wrote (its output is one line a
// page, and stays in the pipe, far below its size, until it is read here).
static int FinishPageTool(std::string& Page) {
    DWORD dwStatus = (DWORD)-1;
    GetExitCodeProcess(hConverter, &dwStatus);
    std::string Output;
    char Buffer[4096];
    DWORD nRead;
    while (ReadFile(hConverterOutput, Buffer, sizeof Buffer, &nRead, NULL) && nRead > 0 && Output.size() < 65536)
        Output.append(Buffer, nRead);
    Page.clear();
    if (dwStatus == TOOL_WRITTEN) Page = Output.substr(0, Output.find('\n'));
    return (int)dwStatus;
}

// "/home/x/.local/share/tintwell/pages/cat.tw4" as the ring names it: "pages\cat.tw4"; a name
// the code page cannot spell by the short name the ring opens it by.
static std::string RingNameOf(const std::string& Page) {
    std::string Base = Page.substr(Page.find_last_of('/') + 1);
    const std::u16string Wide = WideText(Base.c_str(), CP_UTF8);
    WIN32_FIND_DATAW fd;
    HANDLE hFind = Wide.empty() ? INVALID_HANDLE_VALUE : FindFirstFileW(u"" EXTRA_PAGE_FOLDER "\\*", &fd);
    std::string Name = Base;
    if (hFind != INVALID_HANDLE_VALUE) {
        do {
            char szName[MAX_PATH];
            if (Wide == fd.cFileName && FoundFileName(&fd, szName, sizeof szName)) Name = szName;
        } while (FindNextFileW(hFind, &fd));
        FindClose(hFind);
    }
    return std::string(EXTRA_PAGE_FOLDER "\\") + Name;
}

// Looks in on the converter: what it made when it has ended, or its end when it has worked
// too long. 1 while it still works.
static int CheckConverter(void) {
    if (!hConverter) return 0;
    std::string Picture = ConverterPicture;
    int iStatus;
    std::string Page;
    if (WaitForSingleObject(hConverter, 0) == WAIT_OBJECT_0) {
        iStatus = FinishPageTool(Page);
    } else if (GetTickCount() - dwConverterStarted >= dwPageToolPatience) {
        iStatus = TOOL_TOOK_TOO_LONG;
    } else {
        return 1;
    }
    EndConverter();
    if (iStatus == TOOL_WRITTEN && !Page.empty())
        MadePages.push_back(RingNameOf(Page));
    else
        Refusals.push_back(REFUSAL{Picture, iStatus});
    return 0;
}

static void StartNextPicture(HWND hWnd) {
    if (hConverter) return;
    while (!hConverter && !WaitingPictures.empty()) {
        std::string Picture = WaitingPictures.front();
        WaitingPictures.erase(WaitingPictures.begin());
        if (!StartPageTool(Picture)) Refusals.push_back(REFUSAL{Picture, -1});
    }
    if (hConverter)
        SetTimer(hWnd, TIMER_PICTURE, PICTURE_POLL_MS, NULL);
    else
        KillTimer(hWnd, TIMER_PICTURE);
}

static int RingIndexOf(const std::string& File) {
    for (int i = 0; i < nPages; i++)
        if (lstrcmpiA(PageFileName(i), File.c_str()) == 0) return i;
    return -1;
}

// The ring is looked up again with the new pages in it; the page on screen keeps its place by
// name (its index may move). The new page is shown when there is one to show and the page left
// was saved.
static void ShowNewPage(HWND hWnd, const std::string& NewPage) {
    std::string Shown = PageFileName(iPage);
    FindExtraPages();
    int iShown = RingIndexOf(Shown);
    if (iShown >= 0) iPage = iShown;
    int iNew = NewPage.empty() ? -1 : RingIndexOf(NewPage);
    if (iNew < 0 || iNew == iPage) return;
    // The child's colouring is safe on disk before another page takes its place.
    if (lpDib && !SavePageOrWarn(PageFileName(iPage))) return;
    if (!LoadPage(PageFileName(iNew))) {
        // The page on screen stays; lpDib may hold part of the other file, so it is read again.
        LoadPage(PageFileName(iPage));
        return;
    }
    iPage = iNew;
    bPageClear = 0;
    InvalidateRect(hWnd, NULL, FALSE);
}

// What the converter made, shown when nothing else runs: under a fill, a wipe, a dialog or a
// print job, before the intro is first painted or while the page screen is being set up, it
// waits for a later tick.
static void ShowResults(HWND hWnd) {
    if (MadePages.empty() && Refusals.empty()) return;
    if (bBusy || bOperationRunning || iScreenState == SCREEN_SETUP || iScreenState == SCREEN_UNPAINTED || !IsWindowEnabled(hWnd)) return;
    bShowingResults = 1;
    if (!MadePages.empty()) {
        std::string First = bRoundShown ? std::string() : MadePages.front();
        MadePages.clear();
        if (iScreenState == SCREEN_PAGE) {
            ShowNewPage(hWnd, First);
        } else if (!First.empty() && First.size() < sizeof szFirstPage) {
            std::strcpy(szFirstPage, First.c_str());
        }
        if (!First.empty()) bRoundShown = 1;
    }
    // The refusals of the round all at once, when it has ended, on the page screen: over the
    // intro a box would stand before the child has seen where pictures go (the page screen's
    // first paint asks again).
    if (!hConverter && WaitingPictures.empty()) {
        bRoundShown = 0;
        if (iScreenState == SCREEN_PAGE && !Refusals.empty()) {
            std::vector<REFUSAL> List;
            List.swap(Refusals);
            SayWhyNoPages(List);
        }
    }
    bShowingResults = 0;
}

static void InvalidateNotice(HWND hWnd);

void ImportWaitingPictures(HWND hWnd) {
    int bWasMaking = hConverter != NULL;
    std::string WasPicture = ConverterPicture;
    CheckConverter();
    StartNextPicture(hWnd);
    if (bWasMaking != (hConverter != NULL) || WasPicture != ConverterPicture) InvalidateNotice(hWnd);
    if (!bShowingResults) ShowResults(hWnd);
}

int PictureResultsWaiting(void) {
    return !MadePages.empty() || !Refusals.empty();
}

int PictureBeingMade(void) {
    return hConverter != NULL;
}

void StopPictureImport(void) {
    if (hWndMain) KillTimer(hWndMain, TIMER_PICTURE);
    EndConverter();
    WaitingPictures.clear();
}

LPCSTR FirstPageAfterIntro(void) {
    return szFirstPage;
}

// The notice sits on the page's lower left corner: the border has no room free of buttons.
#define NOTICE_LEFT 76
#define NOTICE_BOTTOM 524
#define NOTICE_HEIGHT 24
#define NOTICE_WIDTH_MOST 560
#define NOTICE_INK RGB(40, 40, 40)
#define NOTICE_PAPER RGB(255, 250, 225)

static void InvalidateNotice(HWND hWnd) {
    if (iScreenState != SCREEN_PAGE) return;
    RECT rc = {NOTICE_LEFT, NOTICE_BOTTOM - NOTICE_HEIGHT, NOTICE_LEFT + NOTICE_WIDTH_MOST, NOTICE_BOTTOM};
    InvalidateRect(hWnd, &rc, FALSE);
}

int InPictureNotice(const RECT* lprc) {
    return lprc->left >= NOTICE_LEFT && lprc->top >= NOTICE_BOTTOM - NOTICE_HEIGHT &&
           lprc->right <= NOTICE_LEFT + NOTICE_WIDTH_MOST && lprc->bottom <= NOTICE_BOTTOM;
}

// An hourglass of two triangles in a frame, h pixels high with its top left at (x, y).
static void DrawHourglass(HDC hdc, int x, int y, int h) {
    int w = h * 2 / 3;
    HPEN hPen = CreatePen(PS_SOLID, 1, NOTICE_INK);
    HBRUSH hSand = CreateSolidBrush(RGB(200, 150, 60));
    HGDIOBJ hOldPen = SelectObject(hdc, hPen);
    HGDIOBJ hOldBrush = SelectObject(hdc, hSand);
    POINT Top[3] = {{x + 1, y + 1}, {x + w - 1, y + 1}, {x + w / 2, y + h / 2}};
    POINT Bottom[3] = {{x + w / 2, y + h / 2}, {x + w - 1, y + h - 1}, {x + 1, y + h - 1}};
    Polygon(hdc, Top, 3);
    Polygon(hdc, Bottom, 3);
    SelectObject(hdc, hOldBrush);
    SelectObject(hdc, hOldPen);
    DeleteObject(hSand);
    DeleteObject(hPen);
    RECT rcTop = {x - 1, y - 1, x + w + 1, y + 1};
    RECT rcBottom = {x - 1, y + h - 1, x + w + 1, y + h + 1};
    HBRUSH hWood = CreateSolidBrush(NOTICE_INK);
    FillRect(hdc, &rcTop, hWood);
    FillRect(hdc, &rcBottom, hWood);
    DeleteObject(hWood);
}

void DrawPictureNotice(HDC hdc) {
    if (!hConverter || iScreenState != SCREEN_PAGE) return;
    // The name as the desktop spells it; the words around it from the string table.
    LPCSTR lpszWords = LoadText(IDS_PICTURE_BEING_MADE, 0);
    WCHAR szWords[700];
    int nWords = MultiByteToWideChar(CP_ACP, 0, lpszWords, -1, szWords, 700);
    if (nWords <= 0) szWords[0] = 0;
    WCHAR szText[1024];
    int nText = wsprintfW(szText, szWords, PictureShownName(ConverterPicture).c_str());
    HFONT hFont = CreateFontA(-13, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                              DEFAULT_QUALITY, DEFAULT_PITCH, "arial");
    HGDIOBJ hOldFont = SelectObject(hdc, hFont);
    SIZE size = {0, 0};
    GetTextExtentPoint32W(hdc, szText, nText, &size);
    int nIcon = NOTICE_HEIGHT - 8;
    int nWidth = size.cx + nIcon + 24;
    if (nWidth > NOTICE_WIDTH_MOST) nWidth = NOTICE_WIDTH_MOST;
    RECT rc = {NOTICE_LEFT, NOTICE_BOTTOM - NOTICE_HEIGHT, NOTICE_LEFT + nWidth, NOTICE_BOTTOM};
    HBRUSH hPaper = CreateSolidBrush(NOTICE_PAPER);
    HPEN hPen = CreatePen(PS_SOLID, 1, NOTICE_INK);
    HGDIOBJ hOldPen = SelectObject(hdc, hPen);
    HGDIOBJ hOldBrush = SelectObject(hdc, hPaper);
    Rectangle(hdc, rc.left, rc.top, rc.right, rc.bottom);
    SelectObject(hdc, hOldBrush);
    SelectObject(hdc, hOldPen);
    DeleteObject(hPen);
    DeleteObject(hPaper);
    DrawHourglass(hdc, rc.left + 8, rc.top + 4, nIcon);
    RECT rcText = {rc.left + nIcon + 16, rc.top, rc.right - 6, rc.bottom};
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, NOTICE_INK);
    DrawTextW(hdc, szText, nText, &rcText, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(hdc, hOldFont);
    DeleteObject(hFont);
}

void RedrawPictureNotice(HWND hWnd) {
    if (!hConverter || iScreenState != SCREEN_PAGE || bOperationRunning) return;
    HDC hdc = GetDC(hWnd);
    DrawPictureNotice(hdc);
    ReleaseDC(hWnd, hdc);
}
