// Reading and writing the settings file, and the choices it holds.
#include "state/Settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "state/ProgramState.h"
#include "state/TempFile.h"

int bMusicOn = 1;
int iScanStep = 0;
int iDwellTime = 0;

static void ResetSettingsState(void) {
    bMusicOn = 1;
    iScanStep = 0;
    iDwellTime = 0;
}
static const int bSettingsResetKept = KeepStateReset(ResetSettingsState);

// One "name=value" line, spaces around either part ignored. Unknown names and values are
// passed over, so a file from a later version still gives what this one understands.
static void ReadSetting(char* lpszLine)
{
    char* lpszEquals = std::strchr(lpszLine, '=');
    if (!lpszEquals)
        return;
    *lpszEquals = 0;
    char* lpszName = lpszLine;
    char* lpszValue = lpszEquals + 1;
    while (*lpszName == ' ' || *lpszName == '\t')
        lpszName++;
    while (*lpszValue == ' ' || *lpszValue == '\t')
        lpszValue++;
    for (char* p = lpszName + std::strlen(lpszName); p > lpszName && (p[-1] == ' ' || p[-1] == '\t');)
        *--p = 0;
    for (char* p = lpszValue + std::strlen(lpszValue); p > lpszValue && (p[-1] == ' ' || p[-1] == '\t' || p[-1] == '\r');)
        *--p = 0;
    if (lstrcmpiA(lpszName, "music") == 0) {
        if (lstrcmpiA(lpszValue, "on") == 0)
            bMusicOn = 1;
        else if (lstrcmpiA(lpszValue, "off") == 0)
            bMusicOn = 0;
    }
    if (lstrcmpiA(lpszName, "scan") == 0) {
        int iStep = ParseScanStep(lpszValue);
        if (iStep >= 0)
            iScanStep = iStep;
    }
    if (lstrcmpiA(lpszName, "dwell") == 0) {
        int iTime = ParseDwellTime(lpszValue);
        if (iTime >= 0)
            iDwellTime = iTime;
    }
}

// "off" (0), or plain decimal seconds as milliseconds kept inside iMin..iMax; -1 for anything else.
static int ParseSeconds(const char* lpszValue, int iMin, int iMax)
{
    if (lstrcmpiA(lpszValue, "off") == 0)
        return 0;
    char* lpszEnd = NULL;
    double dSeconds = std::strtod(lpszValue, &lpszEnd);
    // Only plain decimals: no "inf", "nan", hex or an empty value.
    if (lpszEnd == lpszValue || *lpszEnd != 0 || !(dSeconds == dSeconds) || std::strpbrk(lpszValue, "xXnNiI"))
        return -1;
    double dMs = dSeconds * 1000.0 + 0.5;
    if (dMs < iMin)
        return iMin;
    if (dMs > iMax)
        return iMax;
    return (int)dMs;
}

int ParseScanStep(const char* lpszValue)
{
    return ParseSeconds(lpszValue, SCAN_STEP_MIN, SCAN_STEP_MAX);
}

int ParseDwellTime(const char* lpszValue)
{
    return ParseSeconds(lpszValue, DWELL_TIME_MIN, DWELL_TIME_MAX);
}

int ReadSettings(void)
{
    HFILE hFile = _lopen(SETTINGS_FILE, OF_READ | OF_SHARE_DENY_WRITE);
    if (hFile == HFILE_ERROR)
        return 0;
    static char szText[SETTINGS_MAX_BYTES + 2];
    LONG lRead = _hread(hFile, szText, SETTINGS_MAX_BYTES + 1);
    _lclose(hFile);
    if (lRead < 0 || lRead > SETTINGS_MAX_BYTES)
        return 0;
    // Text only: a file with anything else in it was not written by us.
    for (LONG i = 0; i < lRead; i++) {
        unsigned char c = (unsigned char)szText[i];
        if (c < ' ' && c != '\n' && c != '\r' && c != '\t')
            return 0;
    }
    szText[lRead] = 0;
    char* lpszLine = szText;
    while (lpszLine) {
        char* lpszEnd = std::strchr(lpszLine, '\n');
        if (lpszEnd)
            *lpszEnd = 0;
        if (*lpszLine != '#')
            ReadSetting(lpszLine);
        lpszLine = lpszEnd ? lpszEnd + 1 : NULL;
    }
    return 1;
}

int WriteSettings(void)
{
    char szText[160];
    char szScan[16] = "off";
    if (iScanStep > 0)
        std::snprintf(szScan, sizeof szScan, "%d.%02d", iScanStep / 1000, iScanStep % 1000 / 10);
    char szDwell[16] = "off";
    if (iDwellTime > 0)
        std::snprintf(szDwell, sizeof szDwell, "%d.%02d", iDwellTime / 1000, iDwellTime % 1000 / 10);
    int nLength = std::snprintf(szText, sizeof szText, "# Tintwell's settings\nmusic=%s\nscan=%s\ndwell=%s\n",
                                bMusicOn ? "on" : "off", szScan, szDwell);
    char szTemp[MAX_PATH];
    RemoveStaleTemps(SETTINGS_FILE);
    HANDLE hFile = CreateTempBeside(SETTINGS_FILE, szTemp);
    if (hFile == INVALID_HANDLE_VALUE)
        return 0;
    DWORD dwWritten = 0;
    int bWritten = WriteFile(hFile, szText, (DWORD)nLength, &dwWritten, NULL) && dwWritten == (DWORD)nLength &&
                   FlushFileBuffers(hFile);
    int bClosed = CloseHandle(hFile);
    if (bWritten && bClosed && MoveFileExA(szTemp, SETTINGS_FILE, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 1;
    DeleteFileA(szTemp);
    return 0;
}
