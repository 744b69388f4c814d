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

// "DOGWOOD TREE" as a file name reads "Dogwood Tree".
static void NameFromTitle(LPCSTR lpszTitle, LPSTR lpszName, int cchName)
{
    int nOut = 0;
    int bWordStart = 1;
    for (const char* p = lpszTitle; *p && nOut < cchName - 1; p++) {
        char c = *p;
        if (c >= 'A' && c <= 'Z' && !bWordStart)
            c = (char)(c - 'A' + 'a');
        // The title is made of letters, digits, spaces and dashes; anything else is no part of
        // a file name.
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '-'))
            continue;
        lpszName[nOut++] = c;
        bWordStart = c == ' ' || c == '-';
    }
    lpszName[nOut] = 0;
    if (nOut == 0)
        std::snprintf(lpszName, (size_t)cchName, "Picture");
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

    char szTitle[TITLE_TEXT_SIZE];
    NameFromTitle(PageTitleText(iPage), szTitle, sizeof szTitle);
    SYSTEMTIME st;
    GetLocalTime(&st);
    char szStamp[64];
    std::snprintf(szStamp, sizeof szStamp, "%04u-%02u-%02u %02u.%02u.%02u", st.wYear, st.wMonth, st.wDay, st.wHour,
                  st.wMinute, st.wSecond);

    // Two pictures in the same second get a number, as a camera would.
    for (int nCopy = 1; nCopy < 100; nCopy++) {
        char szName[MAX_PATH];
        int nLength = nCopy == 1 ? std::snprintf(szName, sizeof szName, "%s\\%s %s.png", szOurs, szTitle, szStamp)
                                 : std::snprintf(szName, sizeof szName, "%s\\%s %s (%d).png", szOurs, szTitle, szStamp, nCopy);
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

LRESULT SavePictureCommand(HWND hWnd)
{
    if (bBusy || iScreenState != 0)
        return 0;
    char szSaved[MAX_PATH];
    if (SavePicture(szSaved, sizeof szSaved)) {
        PlayWave(SND_SHUTTER);
        return 0;
    }
    char szText[512];
    if (GetLastError() == ERROR_DISK_FULL) {
        std::snprintf(szText, sizeof szText, "%s", LoadText(11, 0));
    } else {
        char szPictures[MAX_PATH] = "";
        if (FAILED(SHGetFolderPathA(hWndMain, CSIDL_MYPICTURES, NULL, SHGFP_TYPE_CURRENT, szPictures)))
            std::snprintf(szPictures, sizeof szPictures, "~/Pictures");
        char szFolder[MAX_PATH + 16];
        std::snprintf(szFolder, sizeof szFolder, "%s/%s", szPictures, PICTURE_FOLDER);
        std::snprintf(szText, sizeof szText, LoadText(10, 0), szFolder);
    }
    MessageBoxA(hWndMain, szText, LoadText(5, 1), MB_ICONEXCLAMATION);
    SetFocus(hWnd);
    return 0;
}
