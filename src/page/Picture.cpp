// Saving the page as a PNG picture in the user's pictures folder.
#include "page/Picture.h"

#include <cstdio>
#include <cstring>

#include "music/Waves.h"
#include "page/PageFile.h"
#include "page/PageImage.h"
#include "page/PageList.h"
#include "state/Instance.h"
#include "state/Screen.h"
#include "state/Texts.h"

// "DOGWOOD TREE" as a file name reads "Dogwood Tree", "DEREŃ" reads "Dereń" (the file calls
// write the code page's letters as UTF-8).
static void NameFromTitle(LPCSTR lpszTitle, LPSTR lpszName, int cchName)
{
    int nOut = 0;
    int bWordStart = 1;
    for (const char* p = lpszTitle; *p && nOut < cchName - 1; p++) {
        char c = *p;
        // A title is made of letters, digits, spaces, dashes and apostrophes ("FICO D'INDIA");
        // anything else is no part of a file name.
        int bLetter = IsCharAlphaNumericA(c);
        if (!bLetter && c != ' ' && c != '-' && c != '\'')
            continue;
        if (bLetter && !bWordStart)
            CharLowerBuffA(&c, 1);
        lpszName[nOut++] = c;
        bWordStart = !bLetter;
    }
    lpszName[nOut] = 0;
    if (nOut == 0)
        std::snprintf(lpszName, (size_t)cchName, "Picture");
}

void PictureName(LPSTR lpszName, int cchName)
{
    char szTitle[TITLE_TEXT_SIZE];
    NameFromTitle(PageTitleText(iPage), szTitle, sizeof szTitle);
    SYSTEMTIME st;
    GetLocalTime(&st);
    std::snprintf(lpszName, (size_t)cchName, "%s %04u-%02u-%02u %02u.%02u.%02u", szTitle, st.wYear, st.wMonth, st.wDay,
                  st.wHour, st.wMinute, st.wSecond);
}

int SavePicture(LPSTR lpszSaved, int cchSaved)
{
    if (cchSaved > 0)
        lpszSaved[0] = 0;
    if (!lpDib || !IsDrawablePage(&bmiPage.bmiHeader)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    char szFolder[MAX_PATH];
    if (FAILED(SHGetFolderPathA(hWndMain, CSIDL_MYPICTURES | CSIDL_FLAG_CREATE, NULL, SHGFP_TYPE_CURRENT, szFolder)))
        return 0;
    char szOurs[MAX_PATH];
    if (std::snprintf(szOurs, sizeof szOurs, "%s\\%s", szFolder, PICTURE_FOLDER) >= (int)sizeof szOurs) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    if (!CreateDirectoryA(szOurs, NULL) && GetLastError() != ERROR_ALREADY_EXISTS)
        return 0;

    char szBase[TITLE_TEXT_SIZE + 32];
    PictureName(szBase, sizeof szBase);

    // Two pictures in the same second get a number, as a camera would.
    for (int nCopy = 1; nCopy < 100; nCopy++) {
        char szName[MAX_PATH];
        int nLength = nCopy == 1 ? std::snprintf(szName, sizeof szName, "%s\\%s.png", szOurs, szBase)
                                 : std::snprintf(szName, sizeof szName, "%s\\%s (%d).png", szOurs, szBase, nCopy);
        if (nLength >= (int)sizeof szName) {
            SetLastError(ERROR_INVALID_NAME);
            return 0;
        }
        if (SaveDIBAsPngA(szName, (const BITMAPINFO*)&bmiPage, lpDib)) {
            if (cchSaved > 0)
                std::snprintf(lpszSaved, (size_t)cchSaved, "%s", szName);
            return 1;
        }
        if (GetLastError() != ERROR_FILE_EXISTS)
            return 0;
    }
    return 0;
}

// A camera's flash over the page, so that with the sound down a parent still sees that the
// picture was taken: the page turns white and comes back through paler frames (white dots of
// a 4x4 ordered dither laid over it). It is drawn on the window only; the page is not touched.
static void FlashPage(void)
{
    static const BYTE Dither[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    static BYTE Rows[4 * PAGE_WIDTH];
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < PAGE_WIDTH; x++)
            Rows[y * PAGE_WIDTH + x] = Dither[y][x % 4];
    struct {
        BITMAPINFOHEADER bmiHeader;
        RGBQUAD bmiColors[16];
    } bmi = {};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = PAGE_WIDTH;
    bmi.bmiHeader.biHeight = 4;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 8;
    bmi.bmiHeader.biCompression = BI_RGB;
    bmi.bmiHeader.biClrUsed = 16;

    // Each frame shows the dots of the levels below nLevel white (16: all of them).
    static const int Levels[] = {16, 16, 11, 6, 2};
    for (int nLevel : Levels) {
        for (int i = 0; i < 16; i++) {
            BYTE b = i < nLevel ? 0xFF : 0;
            bmi.bmiColors[i] = {b, b, b, 0};
        }
        HDC hdc = GetDC(hWndMain);
        DrawPage(hdc);
        for (int y = 0; y < PAGE_HEIGHT; y += 4)
            StretchDIBits(hdc, PAGE_LEFT, PAGE_TOP + y, PAGE_WIDTH, 4, 0, 0, PAGE_WIDTH, 4, Rows, (const BITMAPINFO*)&bmi,
                          DIB_RGB_COLORS, SRCPAINT);
        ReleaseDC(hWndMain, hdc);
        Sleep(40);
    }
    HDC hdc = GetDC(hWndMain);
    DrawPage(hdc);
    ReleaseDC(hWndMain, hdc);
}

LRESULT SavePictureCommand(HWND hWnd)
{
    if (bBusy || iScreenState != SCREEN_PAGE)
        return 0;
    char szSaved[MAX_PATH];
    if (SavePicture(szSaved, sizeof szSaved)) {
        PlayWave(SND_SHUTTER);
        FlashPage();
        return 0;
    }
    if (GetLastError() == ERROR_DISK_FULL) {
        MessageBoxA(hWndMain, LoadText(11, 0), LoadText(5, 1), MB_ICONEXCLAMATION);
    } else {
        // The folder is named as the desktop spells it, in any script: the code page may lack
        // its letters (a Greek desktop's pictures folder).
        WCHAR szPictures[1024] = u"";
        if (FAILED(SHGetFolderPathW(hWndMain, CSIDL_MYPICTURES, NULL, SHGFP_TYPE_CURRENT, szPictures)))
            wsprintfW(szPictures, u"~/Pictures");
        WCHAR szFolder[1024];
        wsprintfW(szFolder, u"%s/%s", szPictures, WideText(PICTURE_FOLDER).c_str());
        WCHAR szText[1024];
        wsprintfW(szText, WideText(LoadText(10, 0)).c_str(), szFolder);
        MessageBoxW(hWndMain, szText, WideText(LoadText(5, 1)).c_str(), MB_ICONEXCLAMATION);
    }
    SetFocus(hWnd);
    return 0;
}
