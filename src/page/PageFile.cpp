// Reading and writing page files. Nothing read from a file reaches the page image or its
// headers until the whole file has been checked and read: a damaged page is refused and the
// page on screen stays as it was. Writing goes to a new file that replaces the old one only
// once it is complete on disk, so a full disk or a crash never costs the child a page.
// WritePageFile touches no global, so the page writer's thread runs it on its own copy.
#include "page/PageFile.h"

#include <cstdio>
#include <cstring>

#include "page/PageImage.h"
#include "page/PageWriter.h"
#include "state/Instance.h"
#include "state/ProgramState.h"
#include "state/TempFile.h"
#include "state/Texts.h"

BITMAPFILEHEADER bmfPage;
PAGEINFO bmiPage;

static void ResetPageFileState(void) {
    std::memset(&bmfPage, 0, sizeof bmfPage);
    std::memset(&bmiPage, 0, sizeof bmiPage);
}
static const int bPageFileResetKept = KeepStateReset(ResetPageFileState);

static int ReadPage(HFILE hFile, BITMAPFILEHEADER* lpbmf, PAGEINFO* lpbmi, LPBYTE lpPixels);

static int FitsTheOpening(const BITMAPINFOHEADER* lpbi)
{
    return lpbi->biWidth <= PAGE_WIDTH && lpbi->biHeight <= PAGE_HEIGHT;
}

int IsDrawablePage(const BITMAPINFOHEADER* lpbi)
{
    if (lpbi->biWidth <= 0 || lpbi->biHeight <= 0 || lpbi->biWidth % 4 != 0)
        return 0;
    // Drawn 1:1 in the opening of the border: a page of another shape would cover the frame,
    // however few bytes it has.
    if (lpbi->biWidth > PAGE_WIDTH || lpbi->biHeight > PAGE_HEIGHT)
        return 0;
    return lpbi->biBitCount == 8 && lpbi->biPlanes == 1 && lpbi->biCompression == BI_RGB;
}

int LoadPage(LPCSTR lpszName)
{
    HFILE hFile = _lopen(lpszName, OF_READ | OF_SHARE_DENY_WRITE);
    if (hFile == HFILE_ERROR) {
        char szText[512];
        std::snprintf(szText, sizeof szText, LoadText(8, 0), lpszName);
        MessageBoxA(hWndMain, szText, LoadText(5, 1), MB_ICONEXCLAMATION);
        return 0;
    }

    // The wipe's scratch buffer holds the incoming pixels until the file has been read whole;
    // it is set up afresh by every wipe and print job, so nothing in it is lost.
    BITMAPFILEHEADER bmf;
    PAGEINFO bmi;
    int bRead = lpDib && lpDibClear && ReadPage(hFile, &bmf, &bmi, lpDibClear) && FitsTheOpening(&bmi.bmiHeader);
    _lclose(hFile);
    if (!bRead) {
        MessageBoxA(hWndMain, LoadText(7, 0), LoadText(5, 1), MB_OK);
        return 0;
    }

    LONG W = bmi.bmiHeader.biWidth;
    LONG H = bmi.bmiHeader.biHeight;
    std::memcpy(lpDib, lpDibClear, (size_t)W * (size_t)H);
    bmfPage = bmf;
    bmiPage = bmi;
    if (bmi.bmiHeader.biBitCount == 1) {
        CopyPaletteToPage();
        bmiPage.bmiHeader.biClrUsed = 0;
        bmiPage.bmiHeader.biBitCount = 8;
        bmiPage.bmiHeader.biSizeImage = (DWORD)(W * H);
    }
    // SavePage puts the pixels straight after the colour table; a coloured page whose file
    // kept them further on would otherwise be saved pointing past its own end.
    bmfPage.bfOffBits = bmiPage.bmiHeader.biSize + 1038;
    bmfPage.bfSize = bmiPage.bmiHeader.biSizeImage + bmfPage.bfOffBits;
    return 1;
}

static LONG ReadFromFile(void* lpContext, LPVOID lpBuffer, LONG lBytes)
{
    return _hread((HFILE)(intptr_t)lpContext, lpBuffer, lBytes);
}

static LONG SeekInFile(void* lpContext, LONG lOffset, int iOrigin)
{
    return _llseek((HFILE)(intptr_t)lpContext, lOffset, iOrigin);
}

static int ReadPage(HFILE hFile, BITMAPFILEHEADER* lpbmf, PAGEINFO* lpbmi, LPBYTE lpPixels)
{
    PAGE_SOURCE Source = {(void*)(intptr_t)hFile, ReadFromFile, SeekInFile};
    return ReadPageFrom(&Source, lpbmf, lpbmi, lpPixels);
}

int IsPageFile(LPCSTR lpszName)
{
    HFILE hFile = _lopen(lpszName, OF_READ | OF_SHARE_DENY_WRITE);
    if (hFile == HFILE_ERROR)
        return 0;
    BITMAPFILEHEADER bmf;
    PAGEINFO bmi;
    int bRead = lpDibClear && ReadPage(hFile, &bmf, &bmi, lpDibClear) && FitsTheOpening(&bmi.bmiHeader);
    _lclose(hFile);
    return bRead;
}

static int WriteAll(HANDLE hFile, LPCVOID lpData, DWORD dwBytes)
{
    DWORD dwWritten = 0;
    return WriteFile(hFile, lpData, dwBytes, &dwWritten, NULL) && dwWritten == dwBytes;
}

int WritePageFile(LPCSTR lpszName, const BITMAPFILEHEADER* lpbmf, const PAGEINFO* lpbmi, const BYTE* lpPixels)
{
    if (!lpPixels || !IsDrawablePage(&lpbmi->bmiHeader)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    char szTemp[MAX_PATH];
    RemoveStaleTemps(lpszName);
    HANDLE hFile = CreateTempBeside(lpszName, szTemp);
    if (hFile == INVALID_HANDLE_VALUE)
        return 0;
    DWORD dwPixels = (DWORD)(lpbmi->bmiHeader.biWidth * lpbmi->bmiHeader.biHeight);
    int bWritten = WriteAll(hFile, lpbmf, sizeof *lpbmf) && WriteAll(hFile, lpbmi, sizeof *lpbmi) &&
                   WriteAll(hFile, lpPixels, dwPixels) && FlushFileBuffers(hFile);
    DWORD dwError = bWritten ? ERROR_SUCCESS : GetLastError();
    int bClosed = CloseHandle(hFile);
    if (bWritten && bClosed) {
        // The old page is replaced in one step, under whichever case its name has on disk and
        // with its permissions; a page that was not there yet simply gets its name.
        if (ReplaceFileA(lpszName, szTemp, NULL, REPLACEFILE_WRITE_THROUGH, NULL, NULL))
            return 1;
        dwError = GetLastError();
        if (dwError == ERROR_FILE_NOT_FOUND &&
            MoveFileExA(szTemp, lpszName, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return 1;
        dwError = GetLastError();
    }
    // The caller tells the child why, so the reason outlives the clean-up.
    DeleteFileA(szTemp);
    SetLastError(dwError);
    return 0;
}

int SavePage(LPCSTR lpszName)
{
    // Before the first page is loaded there is nothing to save, and writing the empty headers
    // would replace a real page with an empty one.
    if (!lpDib || !IsDrawablePage(&bmiPage.bmiHeader))
        return 0;
    // A copy handed to the page writer earlier must not land on top of this one.
    FinishPageWrites(lpszName);
    int bSaved = WritePageFile(lpszName, &bmfPage, &bmiPage, lpDib);
    DWORD dwError = GetLastError();
    NotePageWritten(lpszName, bSaved);
    SetLastError(dwError);
    return bSaved;
}

int SavePageOrWarn(LPCSTR lpszName)
{
    if (!lpDib || !IsDrawablePage(&bmiPage.bmiHeader))
        return 1;
    if (SavePage(lpszName))
        return 1;
    DWORD dwError = GetLastError();
    // The program runs read-only in a folder that is not the child's, as the parent was told
    // when it started: nothing can be kept, and holding the page back would only stop the child.
    if (dwError == ERROR_FILE_READ_ONLY)
        return 1;
    TellPageNotSaved(lpszName, dwError);
    return 0;
}

void TellPageNotSaved(LPCSTR lpszName, DWORD dwError)
{
    UINT uText = IDS_SAVE_FAILED;
    if (dwError == ERROR_DISK_FULL || dwError == ERROR_HANDLE_DISK_FULL)
        uText = IDS_SAVE_DISK_FULL;
    else if (dwError == ERROR_ACCESS_DENIED || dwError == ERROR_WRITE_PROTECT)
        uText = IDS_SAVE_NOT_WRITABLE;
    // Told once until a save of the page works again: the page writer does not tell it twice.
    NotePageWarned(lpszName);
    MessageBoxA(hWndMain, LoadText(uText, 0), LoadText(5, 1), MB_ICONEXCLAMATION);
}
