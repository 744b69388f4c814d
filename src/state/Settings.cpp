// The table of settings, reading them from their places in order, and writing the user's file.
#include "state/Settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "state/ProgramState.h"
#include "state/TempFile.h"

// These starting values agree with the default texts in Settings, so the program has the same
// state before and after ResetSettings. A default changed in one place must be changed in the
// other.
int bMusicOn = 1;
int iVolume = 100;
int iScanStep = 0;
int iDwellTime = 0;
char szLanguage[LANGUAGE_TAG_SIZE] = "";
int bPrintOn = 1;
int bLockOn = 0;
char szClassPages[MAX_PATH] = "";
int bFullScreen = 1;

// A row's index is its identity: iSettingFrom, szSettingPlace and szUserChoice are read with the
// same i. TakeValue casts lpValue by kind without a check, so switches, numbers and seconds must
// point to an int, a language to LANGUAGE_TAG_SIZE chars and a folder to MAX_PATH chars.
const SETTING Settings[SETTING_COUNT] = {
    {"music", KIND_SWITCH, &bMusicOn, 0, 1, "on", "on", 1, "on|off",
     "the background music (M switches it)"},
    {"volume", KIND_NUMBER, &iVolume, 0, 100, "100", NULL, 0, "0-100",
     "the loudness of the music and the sound effects"},
    {"scan", KIND_SECONDS, &iScanStep, SCAN_STEP_MIN, SCAN_STEP_MAX, "off", "1.5", 1, "off|SECONDS",
     "one-switch colouring: the highlight's step, 0.5 to 5 seconds"},
    {"dwell", KIND_SECONDS, &iDwellTime, DWELL_TIME_MIN, DWELL_TIME_MAX, "off", "1", 1, "off|SECONDS",
     "a click where the pointer rests this long, 0.5 to 5 seconds"},
    {"language", KIND_LANGUAGE, szLanguage, 0, 0, "auto", NULL, 0, "auto|CODE",
     "the language spoken (de, fr, pt_BR...); auto: the desktop's"},
    {"print", KIND_SWITCH, &bPrintOn, 0, 1, "on", "on", 0, "on|off", "printing (off: the Print button and P do nothing)"},
    {"lock", KIND_SWITCH, &bLockOn, 0, 1, "off", "on", 0, "on|off",
     "a child cannot quit; a grown-up holds Ctrl+Alt+Q for two seconds"},
    {"pages", KIND_FOLDER, szClassPages, 0, 0, "none", NULL, 0, "none|FOLDER",
     "a folder of pages a class shares, shown after the six"},
    {"fullscreen", KIND_SWITCH, &bFullScreen, 0, 1, "on", "on", 0, "on|off",
     "over the whole screen (off: in an 800x600 window)"},
};

// Where each value in force came from, the file that gave it, and the user's own choice as text.
// The choice may differ from the value in force when the system fixes the setting; an empty one
// means the user chose nothing, and WriteSettings leaves that setting out.
int iSettingFrom[SETTING_COUNT];
char szSettingPlace[SETTING_COUNT][MAX_PATH];
char szUserChoice[SETTING_COUNT][SETTING_TEXT_SIZE];
char szUserSettingsFile[MAX_PATH] = SETTINGS_FILE;

// A bounded copy that always ends the text.
static void CopyText(LPSTR lpszTo, LPCSTR lpszFrom, size_t cchTo) {
    std::snprintf(lpszTo, cchTo, "%s", lpszFrom);
}

static void ResetSettingsState(void) {
    ResetSettings();
    // ResetSettings leaves the file's name alone, so it is put back here.
    std::strcpy(szUserSettingsFile, SETTINGS_FILE);
}
static const int bSettingsResetKept = KeepStateReset(ResetSettingsState);

int FindSetting(LPCSTR lpszName) {
    for (int i = 0; i < SETTING_COUNT; i++)
        if (lstrcmpiA(lpszName, Settings[i].lpszName) == 0) return i;
    // Callers must test for this before they use the index.
    return -1;
}

// Gives milliseconds, 0 for off, or -1 for text that is no number. Numbers outside the range are
// moved to its nearest end, not refused: "1.5" gives 1500, "9" gives SCAN_STEP_MAX, and "0" gives
// SCAN_STEP_MIN, not off.
int ParseScanStep(const char* lpszValue) {
    if (lstrcmpiA(lpszValue, "off") == 0) return 0;
    char* lpszEnd = NULL;
    double dSeconds = std::strtod(lpszValue, &lpszEnd);
    // Only plain decimals: no "inf", "nan", hex or an empty value.
    if (lpszEnd == lpszValue || *lpszEnd != 0 || !(dSeconds == dSeconds) || std::strpbrk(lpszValue, "xXnNiI"))
        return -1;
    // The limits are applied while the value is still a double, because a number such as 1e300 has
    // no defined conversion to int.
    double dMs = dSeconds * 1000.0 + 0.5;
    if (dMs < SCAN_STEP_MIN) return SCAN_STEP_MIN;
    if (dMs > SCAN_STEP_MAX) return SCAN_STEP_MAX;
    return (int)dMs;
}

int ParseDwellTime(const char* lpszValue) {
    // The scan step's limits have already been applied to this result, so a dwell range wider than
    // the scan range would not be reached. Off (0) and unreadable (-1) pass both tests below
    // unchanged.
    int iMs = ParseScanStep(lpszValue);
    if (iMs > 0 && iMs < DWELL_TIME_MIN) return DWELL_TIME_MIN;
    if (iMs > DWELL_TIME_MAX) return DWELL_TIME_MAX;
    return iMs;
}

// "de", "pt_BR", "pt-br", "fil", "es_419": letters, then a region of two letters or three digits.
static int IsLanguageTag(LPCSTR lpszValue) {
    int n = 0;
    while (lpszValue[n] && ((lpszValue[n] >= 'a' && lpszValue[n] <= 'z') || (lpszValue[n] >= 'A' && lpszValue[n] <= 'Z')))
        n++;
    if (n < 2 || n > 3) return 0;
    if (!lpszValue[n]) return 1;
    if (lpszValue[n] != '_' && lpszValue[n] != '-') return 0;
    LPCSTR lpszRegion = lpszValue + n + 1;
    int nRegion = (int)std::strlen(lpszRegion);
    // Both flags stay 1 for an empty region, as in "de_"; the lengths tested in the return refuse
    // it.
    int bLetters = 1, bDigits = 1;
    for (int k = 0; k < nRegion; k++) {
        char c = lpszRegion[k];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) bLetters = 0;
        if (!(c >= '0' && c <= '9')) bDigits = 0;
    }
    return (nRegion == 2 && bLetters) || (nRegion == 3 && bDigits);
}

// The value read into what the setting keeps; NULL, or why it is not one of the setting's.
static LPCSTR TakeValue(const SETTING* lpSetting, LPCSTR lpszValue) {
    // Each case checks the value before it writes, so a refused one leaves the setting as it was.
    // The reason returned is worded to follow the setting's name: "volume is a number from 0 to
    // 100, not "loud"".
    switch (lpSetting->iKind) {
    case KIND_SWITCH:
        if (lstrcmpiA(lpszValue, "on") == 0) *(int*)lpSetting->lpValue = 1;
        else if (lstrcmpiA(lpszValue, "off") == 0) *(int*)lpSetting->lpValue = 0;
        else return "is on or off";
        return NULL;
    case KIND_NUMBER: {
        char* lpszEnd = NULL;
        long lValue = std::strtol(lpszValue, &lpszEnd, 10);
        // An empty value leaves *lpszEnd at zero just as a good number does, so it needs its own
        // test. "50%" stops at the percent sign and is refused.
        if (!*lpszValue || *lpszEnd || lValue < lpSetting->iMin || lValue > lpSetting->iMax)
            return lpSetting->iMin == 0 && lpSetting->iMax == 100 ? "is a number from 0 to 100" : "is out of its range";
        *(int*)lpSetting->lpValue = (int)lValue;
        return NULL;
    }
    case KIND_SECONDS: {
        int iMs = ParseScanStep(lpszValue);
        if (iMs < 0) return "is off or seconds from 0.5 to 5";
        // ParseScanStep knows only the scan range; the row's own limits are applied here. Off
        // stays 0 and is not raised to the minimum.
        if (iMs > 0 && iMs < lpSetting->iMin) iMs = lpSetting->iMin;
        if (iMs > lpSetting->iMax) iMs = lpSetting->iMax;
        *(int*)lpSetting->lpValue = iMs;
        return NULL;
    }
    case KIND_LANGUAGE:
        if (lstrcmpiA(lpszValue, "auto") == 0) {
            *(char*)lpSetting->lpValue = 0;
            return NULL;
        }
        if (!IsLanguageTag(lpszValue)) return "is auto or a language code such as de or pt_BR";
        // The longest tag IsLanguageTag lets through has seven characters, such as "fil_419", so
        // LANGUAGE_TAG_SIZE must be at least 8 to keep it whole.
        CopyText((char*)lpSetting->lpValue, lpszValue, LANGUAGE_TAG_SIZE);
        return NULL;
    case KIND_FOLDER:
        if (lstrcmpiA(lpszValue, "none") == 0 || !*lpszValue) {
            *(char*)lpSetting->lpValue = 0;
            return NULL;
        }
        if (lpszValue[0] != '/') return "is none or a folder's full path (beginning with /)";
        // Refused rather than cut, since a shortened path would name another folder.
        if (std::strlen(lpszValue) >= MAX_PATH) return "is too long a path";
        CopyText((char*)lpSetting->lpValue, lpszValue, MAX_PATH);
        return NULL;
    }
    return "cannot be set";
}

// Writes the value in force as text that TakeValue reads back to the same value; KeepSetting
// relies on this when it stores the text for the user's file.
void ShowSetting(int i, LPSTR lpszText, int cchText) {
    const SETTING* s = &Settings[i];
    switch (s->iKind) {
    case KIND_SWITCH: std::snprintf(lpszText, cchText, "%s", *(int*)s->lpValue ? "on" : "off"); return;
    case KIND_NUMBER: std::snprintf(lpszText, cchText, "%d", *(int*)s->lpValue); return;
    case KIND_SECONDS: {
        int iMs = *(int*)s->lpValue;
        if (iMs == 0) {
            std::snprintf(lpszText, cchText, "off");
            return;
        }
        // Seconds as a person writes them: 1.5, 2.25, 5.
        std::snprintf(lpszText, cchText, "%d.%03d", iMs / 1000, iMs % 1000);
        // 1500 is printed as "1.500" and loses its zeros to become "1.5"; 5000 goes from "5.000"
        // to "5." and then to "5". The point stops the loop, so zeros before it are kept.
        char* p = lpszText + std::strlen(lpszText);
        while (p[-1] == '0') *--p = 0;
        if (p[-1] == '.') p[-1] = 0;
        return;
    }
    case KIND_LANGUAGE:
        std::snprintf(lpszText, cchText, "%s", *(char*)s->lpValue ? (char*)s->lpValue : "auto");
        return;
    case KIND_FOLDER:
        std::snprintf(lpszText, cchText, "%s", *(char*)s->lpValue ? (char*)s->lpValue : "none");
        return;
    }
    if (cchText > 0) lpszText[0] = 0;
}

int IsSettingFixed(int i) { return iSettingFrom[i] == FROM_FIXED; }

LPCSTR SetSetting(int i, LPCSTR lpszValue, int iFrom, LPCSTR lpszPlace) {
    // A fixed setting passes over a later unfixed value and still answers NULL, so the caller
    // cannot tell this from a value taken. Another fixed value does replace it, which lets a more
    // important folder overrule a lesser one.
    if (IsSettingFixed(i) && iFrom != FROM_FIXED) return NULL;
    LPCSTR lpszWhy = TakeValue(&Settings[i], lpszValue);
    if (lpszWhy) return lpszWhy;
    // Reached only when the value was taken: after a bad one, the old value keeps its old source
    // and place.
    iSettingFrom[i] = iFrom;
    CopyText(szSettingPlace[i], lpszPlace ? lpszPlace : "", MAX_PATH);
    return NULL;
}

void ResetSettings(void) {
    for (int i = 0; i < SETTING_COUNT; i++) {
        // Set directly and not through SetSetting, which would leave a fixed setting as it is.
        // TakeValue's answer is not looked at, so each default text in the table must be a value
        // its kind accepts.
        iSettingFrom[i] = FROM_BUILT_IN;
        TakeValue(&Settings[i], Settings[i].lpszDefault);
        szSettingPlace[i][0] = 0;
        szUserChoice[i][0] = 0;
    }
}

// Whether the text is a value of setting i, leaving the value in force as it is.
static int IsValueOf(int i, LPCSTR lpszValue) {
    const SETTING* s = &Settings[i];
    // TakeValue writes while it checks, so the value is really set and then put back. This size
    // must cover all that TakeValue can write for the kind; a new kind with larger storage needs
    // its own branch here and room in aSaved.
    const size_t cbValue = s->iKind == KIND_LANGUAGE ? LANGUAGE_TAG_SIZE : s->iKind == KIND_FOLDER ? MAX_PATH : sizeof(int);
    char aSaved[MAX_PATH];
    std::memcpy(aSaved, s->lpValue, cbValue);
    int bTaken = TakeValue(s, lpszValue) == NULL;
    std::memcpy(s->lpValue, aSaved, cbValue);
    return bTaken;
}

// Moves the caller's pointer past the leading blanks and writes zeros over the trailing ones, so
// the text must be writable. The carriage return of a CRLF line goes with them.
static void Trim(char*& lpszStart) {
    while (*lpszStart == ' ' || *lpszStart == '\t') lpszStart++;
    for (char* p = lpszStart + std::strlen(lpszStart); p > lpszStart && (p[-1] == ' ' || p[-1] == '\t' || p[-1] == '\r');)
        *--p = 0;
}

static void SayBadLine(LPCSTR lpszFile, int nLine, LPCSTR lpszWhat) {
    std::fprintf(stderr, "tintwell: %s:%d: %s; the line is passed over\n", lpszFile, nLine, lpszWhat);
}

// A comment begins with a # that begins the line or follows a space or a tab, as after a value
// ("music = off  # no music"); a # inside a word is the value's own.
static void CutComment(char* lpszLine) {
    // The start of the line is tested before p[-1], which would otherwise be read from in front of
    // the text.
    for (char* p = lpszLine; *p; p++)
        if (*p == '#' && (p == lpszLine || p[-1] == ' ' || p[-1] == '\t')) {
            *p = 0;
            return;
        }
}

// One line of a file: a comment, the start of the fixed values, or "name = value".
static void ReadSettingLine(char* lpszLine, LPCSTR lpszFile, int nLine, int bSystem, int* lpbFixed) {
    Trim(lpszLine);
    CutComment(lpszLine);
    // Trimmed again for the blanks the comment leaves behind: "lock = on  # class" is now "lock =
    // on".
    Trim(lpszLine);
    if (!*lpszLine) return;
    if (lpszLine[0] == '[') {
        // No line sets this back, so everything after [fixed] down to the end of the file is
        // fixed.
        if (bSystem && lstrcmpiA(lpszLine, FIXED_SECTION) == 0) *lpbFixed = 1;
        else SayBadLine(lpszFile, nLine, bSystem ? "only a [fixed] line begins a part" : "a user's file has no parts");
        return;
    }
    // The first equals sign divides the line, so a folder's path may contain others.
    char* lpszEquals = std::strchr(lpszLine, '=');
    if (!lpszEquals) {
        SayBadLine(lpszFile, nLine, "a setting is \"name = value\"");
        return;
    }
    *lpszEquals = 0;
    char* lpszName = lpszLine;
    char* lpszValue = lpszEquals + 1;
    Trim(lpszName);
    Trim(lpszValue);
    int i = FindSetting(lpszName);
    char szWhat[MAX_PATH + 80];
    if (i < 0) {
        std::snprintf(szWhat, sizeof szWhat, "there is no setting \"%.60s\"", lpszName);
        SayBadLine(lpszFile, nLine, szWhat);
        return;
    }
    int iFrom = !bSystem ? FROM_USER : *lpbFixed ? FROM_FIXED : FROM_SYSTEM;
    // The user's choice is kept even where the system fixes the setting, for when it no longer does.
    if (IsSettingFixed(i) && iFrom == FROM_USER) {
        // A value that does not fit is dropped here without a message, and the setting keeps the
        // value the system fixed.
        if (IsValueOf(i, lpszValue)) CopyText(szUserChoice[i], lpszValue, SETTING_TEXT_SIZE);
        return;
    }
    if (LPCSTR lpszWhy = SetSetting(i, lpszValue, iFrom, lpszFile)) {
        std::snprintf(szWhat, sizeof szWhat, "%s %s, not \"%.60s\"", Settings[i].lpszName, lpszWhy, lpszValue);
        SayBadLine(lpszFile, nLine, szWhat);
        return;
    }
    // Kept as the user wrote it, so "1.50" goes back into the file as "1.50" until KeepSetting
    // replaces it.
    if (iFrom == FROM_USER) CopyText(szUserChoice[i], lpszValue, SETTING_TEXT_SIZE);
}

// The file opened by the name the program uses, and named in messages by lpszFile.
static int ReadSettingsFileAs(LPCSTR lpszOpen, LPCSTR lpszFile, int bSystem) {
    HFILE hFile = _lopen(lpszOpen, OF_READ | OF_SHARE_DENY_WRITE);
    // A file that cannot be opened is no error worth a message: having no settings file is
    // ordinary.
    if (hFile == HFILE_ERROR) return 0;
    // One byte more than the limit is asked for, so a file that is too long shows itself by
    // filling it; the other extra byte holds the ending zero. The lines are cut up in place in
    // this one buffer, so a second file must not be read while the first is being worked through.
    static char szText[SETTINGS_MAX_BYTES + 2];
    LONG lRead = _hread(hFile, szText, SETTINGS_MAX_BYTES + 1);
    _lclose(hFile);
    if (lRead < 0 || lRead > SETTINGS_MAX_BYTES) {
        std::fprintf(stderr, "tintwell: %s: longer than a settings file can be; it is passed over\n", lpszFile);
        return 0;
    }
    // Text only: a file with anything else in it is no settings file, whatever its lines say.
    for (LONG i = 0; i < lRead; i++) {
        // Unsigned, so that the bytes of UTF-8 letters, 0x80 and up, do not count as negative and
        // fail the test. The whole file is checked before its first line takes effect, so a
        // refused file changes nothing.
        unsigned char c = (unsigned char)szText[i];
        if (c < ' ' && c != '\n' && c != '\r' && c != '\t') {
            std::fprintf(stderr, "tintwell: %s: not a text file; it is passed over\n", lpszFile);
            return 0;
        }
    }
    szText[lRead] = 0;
    int bFixed = 0;
    int nLine = 1;
    // A last line without a newline is still read. After a final newline one empty line follows,
    // which ReadSettingLine passes over.
    for (char* lpszLine = szText; lpszLine; nLine++) {
        char* lpszEnd = std::strchr(lpszLine, '\n');
        if (lpszEnd) *lpszEnd = 0;
        ReadSettingLine(lpszLine, lpszFile, nLine, bSystem, &bFixed);
        lpszLine = lpszEnd ? lpszEnd + 1 : NULL;
    }
    return 1;
}

int ReadSettingsFile(LPCSTR lpszFile, int bSystem) { return ReadSettingsFileAs(lpszFile, lpszFile, bSystem); }

int ReadSystemSettings(void) {
    char szDirs[4096];
    DWORD cch = GetEnvironmentVariableA("XDG_CONFIG_DIRS", szDirs, sizeof szDirs);
    // An unset or empty variable gives 0, and one too long for the buffer gives the size it needs;
    // both fall back to the built-in folders.
    if (cch == 0 || cch >= sizeof szDirs) std::strcpy(szDirs, SYSTEM_SETTINGS_DIRS);
    // The first folder is the most important: read from the last, each overriding the one before.
    char* aDirs[64];
    int nDirs = 0;
    // The list is cut up inside szDirs, and aDirs points into it: "/a:b::/c" leaves "/a" and "/c".
    for (char* lpszDir = szDirs; lpszDir && nDirs < 64;) {
        char* lpszColon = std::strchr(lpszDir, ':');
        if (lpszColon) *lpszColon = 0;
        // Only full paths count, as the base-directory rules say.
        if (lpszDir[0] == '/') aDirs[nDirs++] = lpszDir;
        lpszDir = lpszColon ? lpszColon + 1 : NULL;
    }
    int bRead = 0;
    // With "/a:/b", /b is read first and /a overrides it. A value that /b fixes still stands
    // against an unfixed one in /a, because SetSetting passes that over.
    for (int k = nDirs - 1; k >= 0; k--) {
        char szFile[MAX_PATH];
        size_t n = std::strlen(aDirs[k]);
        while (n > 1 && aDirs[k][n - 1] == '/') aDirs[k][--n] = 0;
        // A path that does not fit would be cut and name another file, so the folder is skipped.
        if (std::snprintf(szFile, sizeof szFile, "%s/%s", aDirs[k], SYSTEM_SETTINGS_FILE) >= (int)sizeof szFile) continue;
        if (ReadSettingsFile(szFile, 1)) bRead = 1;
    }
    return bRead;
}

// The user's file as --settings and the messages name it: a full path.
static void UserFilePlace(LPSTR lpszPlace) {
    if (szUserSettingsFile[0] == '/') {
        CopyText(lpszPlace, szUserSettingsFile, MAX_PATH);
        return;
    }
    char szFolder[MAX_PATH];
    DWORD cch = GetCurrentDirectoryA(sizeof szFolder, szFolder);
    // When the full path cannot be had or does not fit, the name is given as it stands. lpszPlace
    // must hold MAX_PATH bytes.
    if (cch == 0 || cch >= sizeof szFolder ||
        std::snprintf(lpszPlace, MAX_PATH, "%s/%s", szFolder, szUserSettingsFile) >= MAX_PATH)
        CopyText(lpszPlace, szUserSettingsFile, MAX_PATH);
}

int ReadSettings(void) {
    char szPlace[MAX_PATH];
    UserFilePlace(szPlace);
    return ReadSettingsFileAs(szUserSettingsFile, szPlace, 0);
}

void ReadAllSettings(void) {
    // The order makes the precedence: the reset clears old fixed marks, the system's files come
    // next, and the user's file last, so it overrides whatever they did not fix.
    ResetSettings();
    ReadSystemSettings();
    ReadSettings();
}

// Writes the file anew from the user's choices alone, so comments and unknown lines in the old one
// are not carried over. Gives 1 only when the new file is in place.
int WriteSettings(void) {
    // Each setting has 16 bytes beyond its value for the name, the equals sign and the newline.
    // The longest name, fullscreen, takes 12 of them; a much longer one needs more room here.
    static char szText[64 + SETTING_COUNT * (SETTING_TEXT_SIZE + 16)];
    int nLength = std::snprintf(szText, sizeof szText, "# Tintwell's settings\n");
    for (int i = 0; i < SETTING_COUNT; i++)
        if (szUserChoice[i][0])
            nLength += std::snprintf(szText + nLength, sizeof szText - nLength, "%s=%s\n", Settings[i].lpszName,
                                     szUserChoice[i]);
    char szTemp[MAX_PATH];
    RemoveStaleTemps(szUserSettingsFile);
    // The text goes into a file of its own beside the real one and takes its name only when
    // complete, so a reader finds either the old settings or the new.
    HANDLE hFile = CreateTempBeside(szUserSettingsFile, szTemp);
    if (hFile == INVALID_HANDLE_VALUE) return 0;
    DWORD dwWritten = 0;
    // A short write counts as a failure. The flush comes before the rename, so that a power cut
    // does not leave the file's name on contents that never reached the disk.
    int bWritten = WriteFile(hFile, szText, (DWORD)nLength, &dwWritten, NULL) && dwWritten == (DWORD)nLength &&
                   FlushFileBuffers(hFile);
    int bClosed = CloseHandle(hFile);
    if (bWritten && bClosed && MoveFileExA(szTemp, szUserSettingsFile, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 1;
    // The user's old file has not been touched on this path; only the temporary goes.
    DeleteFileA(szTemp);
    return 0;
}

// Makes the value now in force the user's choice, so the caller changes the setting's variable
// first. If the write fails the answer is 0, but the choice stays in memory and goes out with the
// next write that succeeds.
int KeepSetting(int i) {
    if (IsSettingFixed(i)) return 0;
    ShowSetting(i, szUserChoice[i], SETTING_TEXT_SIZE);
    iSettingFrom[i] = FROM_USER;
    UserFilePlace(szSettingPlace[i]);
    return WriteSettings();
}

void ApplyLanguageSetting(void) {
    // The call takes a list of names ended by an empty one, so two zeros must follow the tag; the
    // extra element and the zero fill provide them. Tags hold only ASCII, so widening them byte by
    // byte is enough.
    WCHAR szwTag[LANGUAGE_TAG_SIZE + 1] = {0};
    for (int k = 0; szLanguage[k] && k < LANGUAGE_TAG_SIZE; k++) szwTag[k] = (WCHAR)(unsigned char)szLanguage[k];
    ULONG nLanguages = 0;
    SetThreadPreferredUILanguages(MUI_LANGUAGE_NAME, szwTag, &nLanguages);
}
