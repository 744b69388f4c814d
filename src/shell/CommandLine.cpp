// The command line, read with the table of settings: each setting's option, and the answers
// a program gives on the terminal.
#include "shell/CommandLine.h"

#include <cstdio>
#include <cstring>

#include "colouring/Dwell.h"
#include "colouring/Scanning.h"
#include "state/ProgramState.h"
#include "state/Settings.h"

#ifndef TW_VERSION
// A build that defines its own TW_VERSION must define it as a quoted string, since --version
// prints it through %s.
#define TW_VERSION "4"
#endif

// 1 for each setting the command line gave a value.
static int bFromCommandLine[SETTING_COUNT];

static void ResetCommandLineState(void) { std::memset(bFromCommandLine, 0, sizeof bFromCommandLine); }
// The constant exists for its initialiser, which hands the reset function to KeepStateReset during
// static initialisation.
static const int bCommandLineResetKept = KeepStateReset(ResetCommandLineState);

// The settings a running copy takes from a second one.
static int IsTakenWhileRunning(int i) { return i == SETTING_SCAN || i == SETTING_DWELL; }

// Square brackets mark the value as optional, for a setting whose lpszBare supplies one when the
// option stands alone. Text longer than cchText - 1 characters is cut.
void SettingOption(int i, LPSTR lpszText, int cchText) {
    const SETTING* s = &Settings[i];
    if (s->lpszBare)
        std::snprintf(lpszText, cchText, "--%s[=%s]", s->lpszName, s->lpszValues);
    else
        std::snprintf(lpszText, cchText, "--%s=%s", s->lpszName, s->lpszValues);
}

void PrintHelp(void) {
    std::printf("Usage: tintwell [OPTION...] [--] [PICTURE...]\n"
                "A colouring program for young children. Each PICTURE (PNG, JPEG, SVG...) is made a page.\n\n"
                "Settings (each also a line \"name = value\" of a settings file):\n");
    for (int i = 0; i < SETTING_COUNT; i++) {
        // An option wider than the 26 columns pushes its help text to the right; one over 63
        // characters is cut.
        char szOption[64];
        SettingOption(i, szOption, sizeof szOption);
        std::printf("  %-26s %s (default %s)\n", szOption, Settings[i].lpszHelp, Settings[i].lpszDefault);
    }
    std::printf("\n"
                "  %-26s every setting's value and where it comes from\n"
                "  %-26s this help\n"
                "  %-26s the version\n"
                "  %-26s ends the options: what follows is a picture\n\n"
                "The settings come from the system's %s in each folder of $XDG_CONFIG_DIRS\n"
                "(default %s), then the user's %s in the data folder, then the command line,\n"
                "then the system's values after a line \"%s\", which nothing overrides.\n"
                "See tintwell(6).\n",
                "--settings", "--help", "--version", "--", SYSTEM_SETTINGS_FILE, SYSTEM_SETTINGS_DIRS, SETTINGS_FILE,
                FIXED_SECTION);
}

void PrintSettings(void) {
    for (int i = 0; i < SETTING_COUNT; i++) {
        char szValue[SETTING_TEXT_SIZE];
        ShowSetting(i, szValue, sizeof szValue);
        const char* lpszFrom = "built in";
        switch (iSettingFrom[i]) {
        case FROM_SYSTEM:
        case FROM_USER: lpszFrom = szSettingPlace[i]; break;
        case FROM_COMMAND_LINE: lpszFrom = "the command line"; break;
        // The printf below completes this with the setting's place, and adds an empty string for
        // the other sources.
        case FROM_FIXED: lpszFrom = "fixed in "; break;
        default: break;
        }
        std::printf("%s=%s  # from %s%s\n", Settings[i].lpszName, szValue, lpszFrom,
                    iSettingFrom[i] == FROM_FIXED ? szSettingPlace[i] : "");
    }
}

static int RefuseCommandLine(LPCSTR lpszArg, LPCSTR lpszWhat) {
    std::fprintf(stderr, "tintwell: %s: %s; try tintwell --help\n", lpszArg, lpszWhat);
    return BAD_COMMAND_LINE;
}

// Returns -1 when the program should go on, 0 when a question was answered on the terminal, and
// BAD_COMMAND_LINE after a refusal. Options are taken out of __argv as they are read, leaving the
// program's name and the pictures. The settings files must have been read before, or a fixed
// setting would not be known as one.
int TakeProgramOptions(void) {
    if (!__argv) return -1;
    int bHelp = 0, bVersion = 0, bShowSettings = 0;
    int nKept = 1;
    for (int i = 1; i < __argc; i++) {
        LPCSTR lpszArg = __argv[i];
        // Pictures come as full paths; "-" alone is a name too.
        if (lpszArg[0] != '-' || !lpszArg[1]) {
            // nKept never passes i, so closing the gaps cannot overwrite an argument still to be
            // read.
            __argv[nKept++] = __argv[i];
            continue;
        }
        if (std::strcmp(lpszArg, "--help") == 0) {
            bHelp = 1;
            continue;
        }
        if (std::strcmp(lpszArg, "--version") == 0) {
            bVersion = 1;
            continue;
        }
        if (std::strcmp(lpszArg, "--settings") == 0) {
            bShowSettings = 1;
            continue;
        }
        char szName[32];
        LPCSTR lpszEquals = std::strchr(lpszArg, '=');
        size_t cchName = lpszEquals ? (size_t)(lpszEquals - lpszArg) : std::strlen(lpszArg);
        int iSetting = -1;
        // The two dashes come before any equals sign, so cchName is at least 2 and the unsigned
        // subtraction cannot wrap. The strict comparison leaves room for the terminator: "--abc=5"
        // has cchName 5, and 3 letters are copied.
        if (lpszArg[1] == '-' && cchName - 2 < sizeof szName) {
            std::memcpy(szName, lpszArg + 2, cchName - 2);
            szName[cchName - 2] = 0;
            iSetting = FindSetting(szName);
        }
        if (iSetting < 0) return RefuseCommandLine(lpszArg, "no such option");
        const SETTING* s = &Settings[iSetting];
        // "--name" alone takes the bare value, while "--name=" passes an empty text on to
        // SetSetting. A NULL here means that the setting has no bare value.
        LPCSTR lpszValue = lpszEquals ? lpszEquals + 1 : s->lpszBare;
        if (!lpszValue) return RefuseCommandLine(lpszArg, "give it a value");
        // A fixed setting is no error: the option is reported and dropped, and the program goes
        // on. It is not marked in bFromCommandLine, so it is neither kept nor sent to a running
        // copy.
        if (IsSettingFixed(iSetting)) {
            std::fprintf(stderr, "tintwell: %s: %s is fixed in %s\n", lpszArg, s->lpszName, szSettingPlace[iSetting]);
            continue;
        }
        // SetSetting gives NULL when it takes the value, otherwise the reason, which follows the
        // setting's name in the message.
        if (LPCSTR lpszWhy = SetSetting(iSetting, lpszValue, FROM_COMMAND_LINE, NULL)) {
            char szWhat[160];
            std::snprintf(szWhat, sizeof szWhat, "%s %s", s->lpszName, lpszWhy);
            return RefuseCommandLine(lpszArg, szWhat);
        }
        bFromCommandLine[iSetting] = 1;
    }
    __argc = nKept;
    __argv[nKept] = NULL;
    // Answered only after the whole line was read, so a wrong option is refused even beside
    // --help, and --settings shows values given after it. With several questions, help comes
    // before the version, and the version before the settings.
    if (bHelp) PrintHelp();
    else if (bVersion) std::printf("tintwell %s\n", TW_VERSION);
    else if (bShowSettings) PrintSettings();
    else return -1;
    std::fflush(stdout);
    return 0;
}

int ReadCommandLine(void) {
    // The user's file is read where the program will work, before it works there.
    char szFolder[MAX_PATH];
    char szFile[MAX_PATH];
    if (SUCCEEDED(SHGetFolderPathA(NULL, CSIDL_LOCAL_APPDATA, NULL, SHGFP_TYPE_CURRENT, szFolder))) {
        // A folder too long to name the file in leaves the name as it was.
        int nLength = std::snprintf(szFile, sizeof szFile, "%s/tintwell/%s", szFolder, SETTINGS_FILE);
        // snprintf returns the length the whole name needs, so a result as large as the buffer
        // means it was cut. The extra byte copied is the terminator.
        if (nLength > 0 && nLength < (int)sizeof szFile) std::memcpy(szUserSettingsFile, szFile, (size_t)nLength + 1);
    }
    // The files come first, so that the command line can override their values and be held to the
    // fixed ones.
    ReadAllSettings();
    int iStatus = TakeProgramOptions();
    if (iStatus < 0) ApplyLanguageSetting();
    return iStatus;
}

// Writes the kept settings given on the command line to the user's file. A value that already
// matches the user's choice is skipped, and a failed write is only reported.
void ApplyProgramOptions(void) {
    for (int i = 0; i < SETTING_COUNT; i++) {
        if (!bFromCommandLine[i] || !Settings[i].bKept) continue;
        char szValue[SETTING_TEXT_SIZE];
        ShowSetting(i, szValue, sizeof szValue);
        if (std::strcmp(szValue, szUserChoice[i]) == 0) continue;
        if (!KeepSetting(i))
            std::fprintf(stderr, "tintwell: the %s setting could not be kept in %s\n", Settings[i].lpszName,
                         szUserSettingsFile);
    }
}

// Hands the options to a running copy as "name=value" lines, each ended by a newline. Returns 1
// when that copy took them or there was nothing to send, and 0 when it refused.
int SendOptionsToWindow(HWND hWndFirst) {
    char szText[SETTING_COUNT * 48];
    int nLength = 0;
    for (int i = 0; i < SETTING_COUNT; i++) {
        if (!bFromCommandLine[i] || !IsTakenWhileRunning(i)) continue;
        char szValue[32];
        ShowSetting(i, szValue, sizeof szValue);
        nLength += std::snprintf(szText + nLength, sizeof szText - nLength, "%s=%s\n", Settings[i].lpszName, szValue);
    }
    if (nLength == 0) return 1;
    COPYDATASTRUCT cds;
    cds.dwData = SETTINGS_COPYDATA;
    // The terminator is not counted; TakeCopiedOptions adds its own.
    cds.cbData = (DWORD)nLength;
    cds.lpData = szText;
    // Sent, not posted: szText and cds live on this stack and must last until the receiver has
    // answered.
    return SendMessageA(hWndFirst, WM_COPYDATA, 0, (LPARAM)&cds) ? 1 : 0;
}

// Whether the text is a value of setting i exactly as a copy of this program shows it: a
// value out of the setting's range, which a file's line would have brought into it, is not.
static int IsShownValue(int i, LPCSTR lpszValue) {
    int iMs = ParseScanStep(lpszValue);
    if (iMs < 0) return 0;
    // ShowSetting reads the live setting, so the parsed number is put there for a moment and the
    // old one restored before the texts are compared. This needs lpValue to point at an int, and a
    // value ParseScanStep can read, for every setting IsTakenWhileRunning names.
    int iSaved = *(int*)Settings[i].lpValue;
    *(int*)Settings[i].lpValue = iMs;
    char szShown[32];
    ShowSetting(i, szShown, sizeof szShown);
    *(int*)Settings[i].lpValue = iSaved;
    return std::strcmp(szShown, lpszValue) == 0;
}

// Works in two passes: every line is checked before any setting changes, so one bad line refuses
// the whole message and leaves the settings as they were.
LRESULT TakeCopiedOptions(const COPYDATASTRUCT* lpcds) {
    if (!lpcds || lpcds->dwData != SETTINGS_COPYDATA || !lpcds->lpData || lpcds->cbData == 0 || lpcds->cbData > 1024)
        return FALSE;
    // A private copy, because the lines are cut apart in place; the extra byte holds the
    // terminator after the largest message of 1024 bytes.
    char szText[1025];
    std::memcpy(szText, lpcds->lpData, lpcds->cbData);
    szText[lpcds->cbData] = 0;
    // Every line must be one of the settings a running copy takes, with one of its values:
    // anything else is not what a second copy of this program sends.
    int aSetting[SETTING_COUNT];
    char* aValue[SETTING_COUNT];
    int nValues = 0;
    for (char* lpszLine = szText; *lpszLine;) {
        char* lpszEnd = std::strchr(lpszLine, '\n');
        if (!lpszEnd) return FALSE;
        *lpszEnd = 0;
        char* lpszEquals = std::strchr(lpszLine, '=');
        // The count keeps both arrays within bounds. A repeated setting uses a place each time,
        // and its later value is applied last.
        if (!lpszEquals || nValues == SETTING_COUNT) return FALSE;
        *lpszEquals = 0;
        int i = FindSetting(lpszLine);
        if (i < 0 || !IsTakenWhileRunning(i) || !IsShownValue(i, lpszEquals + 1)) return FALSE;
        aSetting[nValues] = i;
        // Points into szText, which the second pass still reads.
        aValue[nValues++] = lpszEquals + 1;
        lpszLine = lpszEnd + 1;
    }
    for (int k = 0; k < nValues; k++) {
        int i = aSetting[k];
        char szBefore[32];
        ShowSetting(i, szBefore, sizeof szBefore);
        // A setting fixed here, or a value SetSetting refuses, is passed over without failing the
        // message, so the sender still gets TRUE.
        if (IsSettingFixed(i) || SetSetting(i, aValue[k], FROM_COMMAND_LINE, NULL)) continue;
        char szAfter[32];
        ShowSetting(i, szAfter, sizeof szAfter);
        // Kept also when the value did not change but differs from the user's choice, as when this
        // copy got the same value from its own command line.
        if (std::strcmp(szBefore, szAfter) != 0 || std::strcmp(szAfter, szUserChoice[i]) != 0) KeepSetting(i);
        if (i == SETTING_SCAN) {
            // A step of 0 means no scanning. This runs even when the step sent equals the one in
            // use.
            if (iScanStep == 0) StopScanning();
            else StartScanning();
        }
        // The pointer is watched, or no longer, at once.
        if (i == SETTING_DWELL) StartDwell();
    }
    return TRUE;
}
