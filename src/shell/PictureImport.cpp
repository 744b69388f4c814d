// A family's own picture made a page. The converter (tintwell-page) is run as a program of its
// own, by its path and with its arguments quoted for CreateProcessA, which splits them back
// without a shell; it answers with the path of each page it wrote and an exit status that says
// why a picture made none.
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

// The converter's exit status for a page written (PictureRefusals.h has the others).
#define TOOL_WRITTEN 0

// Pictures waiting to become pages, in the order they came.
static std::vector<std::string> WaitingPictures;
static int bImporting = 0;
static char szFirstPage[MAX_PATH] = "";

static void ResetPictureImport(void) {
    WaitingPictures.clear();
    bImporting = 0;
    szFirstPage[0] = 0;
    szPageTool[0] = 0;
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

// Runs the converter on one picture. Returns its exit status (-1 when it could not be run) and
// the first page it wrote in Page.
static int RunPageTool(const std::string& Picture, std::string& Page) {
    Page.clear();
    if (!FindPageTool()) return -1;
    std::string Line;
    AppendArgument(Line, szPageTool);
    AppendArgument(Line, "import");
    AppendArgument(Line, "--porcelain");
    // The picture is a name, never an option, whatever it begins with.
    AppendArgument(Line, "--");
    AppendArgument(Line, Picture);
    HANDLE hRead, hWrite;
    if (!CreatePipe(&hRead, &hWrite, NULL, 0)) return -1;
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
        return -1;
    }
    std::string Output;
    char Buffer[4096];
    DWORD nRead;
    while (ReadFile(hRead, Buffer, sizeof Buffer, &nRead, NULL) && nRead > 0 && Output.size() < 65536)
        Output.append(Buffer, nRead);
    CloseHandle(hRead);
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD dwStatus = (DWORD)-1;
    GetExitCodeProcess(pi.hProcess, &dwStatus);
    CloseHandle(pi.hProcess);
    if (dwStatus == TOOL_WRITTEN) {
        size_t nEnd = Output.find('\n');
        Page = Output.substr(0, nEnd);
    }
    return (int)dwStatus;
}

// The picture's name for a message box: its last part, without control characters (the name
// is in the code page, like the box's text).
static std::string ShownName(const std::string& Picture) {
    std::string Base = Picture.substr(Picture.find_last_of('/') + 1);
    std::string Name;
    for (size_t i = 0; i < Base.size() && Name.size() < 80; i++) {
        unsigned char c = (unsigned char)Base[i];
        if (c >= ' ' && c != 0x7F)
            Name += (char)c;
    }
    return Name;
}

static void SayWhyNoPage(const std::string& Picture, int iStatus) {
    char szText[1024];
    wsprintfA(szText, LoadText(PictureRefusalText(iStatus), 0), ShownName(Picture).c_str());
    MessageBoxA(hWndMain, szText, LoadText(5, 1), MB_OK | MB_ICONEXCLAMATION);
}

// "/home/x/.local/share/tintwell/pages/cat.tw4" as the ring names it: "pages\cat.tw4".
static std::string RingNameOf(const std::string& Page) {
    return std::string(EXTRA_PAGE_FOLDER "\\") + Page.substr(Page.find_last_of('/') + 1);
}

static int RingIndexOf(const std::string& File) {
    for (int i = 0; i < nPages; i++)
        if (lstrcmpiA(PageFileName(i), File.c_str()) == 0) return i;
    return -1;
}

// The ring is looked up again with the new page in it; the page on screen keeps its place by
// name (its index may move), and the new page is shown when the old one was saved.
static void ShowNewPage(HWND hWnd, const std::string& NewPage, int bSaved) {
    std::string Shown = PageFileName(iPage);
    FindExtraPages();
    int iShown = RingIndexOf(Shown);
    if (iShown >= 0) iPage = iShown;
    int iNew = RingIndexOf(NewPage);
    if (!bSaved || iNew < 0 || iNew == iPage) return;
    if (!LoadPage(PageFileName(iNew))) {
        // The page on screen stays; lpDib may hold part of the other file, so it is read again.
        LoadPage(PageFileName(iPage));
        return;
    }
    iPage = iNew;
    bPageClear = 0;
    InvalidateRect(hWnd, NULL, FALSE);
}

void ImportWaitingPictures(HWND hWnd) {
    if (bImporting || WaitingPictures.empty()) return;
    // Never under a fill, a wipe, a dialog or a print job, nor before the intro is first painted
    // or while the page screen is being set up: timer 1 comes back to it.
    if (bBusy || bOperationRunning || iScreenState == SCREEN_SETUP || iScreenState == SCREEN_UNPAINTED || !IsWindowEnabled(hWnd)) return;
    bImporting = 1;
    std::vector<std::string> Pictures;
    Pictures.swap(WaitingPictures);

    // The child's colouring is safe on disk before anything else happens.
    int bSaved = 1;
    if (iScreenState == SCREEN_PAGE && lpDib) bSaved = SavePageOrWarn(PageFileName(iPage));

    // The converter takes up to a second a picture. The queue is not read meanwhile, so what
    // the child does in that time is handled once, afterwards.
    HCURSOR hOldCursor = hCurCursor;
    hCurCursor = hWaitCursor;
    SetCursor(hWaitCursor);
    std::string FirstNew;
    std::vector<std::pair<std::string, int>> Refused;
    for (const std::string& Picture : Pictures) {
        std::string Page;
        int iStatus = RunPageTool(Picture, Page);
        if (iStatus == TOOL_WRITTEN && !Page.empty()) {
            if (FirstNew.empty()) FirstNew = RingNameOf(Page);
        } else {
            Refused.push_back(std::make_pair(Picture, iStatus));
        }
    }
    hCurCursor = hOldCursor;
    SetCursor(hCurCursor);

    for (auto& r : Refused) SayWhyNoPage(r.first, r.second);
    if (!FirstNew.empty()) {
        if (iScreenState == SCREEN_PAGE) {
            ShowNewPage(hWnd, FirstNew, bSaved);
        } else if (FirstNew.size() < sizeof szFirstPage) {
            std::strcpy(szFirstPage, FirstNew.c_str());
        }
    }
    bImporting = 0;
    // Pictures that came while these were made.
    if (!WaitingPictures.empty()) PostMessageA(hWnd, WM_IMPORTPICTURES, 0, 0);
}

LPCSTR FirstPageAfterIntro(void) {
    return szFirstPage;
}
