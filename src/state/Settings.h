// The program's settings: one table names each of them, with its values, its default, its
// command-line form and its help line; --help, --settings and the manual page follow it.
//
// The value of a setting comes from these places, each overriding the one before: the default
// built in; the system's defaults (tintwell/tintwell.conf in each folder of $XDG_CONFIG_DIRS,
// /etc/xdg when unset, the first folder the most important); the user's settings.txt in the data
// folder, which the program writes itself; the command line; and the system's fixed values (the
// lines after "[fixed]" in a system file), which nothing overrides.
//
// A file holds "name = value" lines and "#" comments. A line that cannot be understood is named
// on stderr with its file and line number and passed over; nothing in a file changes more than
// the one setting its line names.
#pragma once
#include "platform/win32.h"

#define SETTINGS_FILE "settings.txt"
// The system's file, in each folder of $XDG_CONFIG_DIRS.
#define SYSTEM_SETTINGS_FILE "tintwell/tintwell.conf"
#define SYSTEM_SETTINGS_DIRS "/etc/xdg"
#define FIXED_SECTION "[fixed]"
// Files longer than this are not settings files.
#define SETTINGS_MAX_BYTES 65536

// 1 while the background music is wanted (M switches it); 1 at start.
extern int bMusicOn;
// The level of the music and the effects together, 0 to 100; 100 at start.
extern int iVolume;

// The step of one-switch scanning in milliseconds, SCAN_STEP_MIN to SCAN_STEP_MAX; 0 while
// scanning is off (at start, and after --scan=off).
#define SCAN_STEP_MIN 500
#define SCAN_STEP_MAX 5000
#define SCAN_STEP_DEFAULT 1500
extern int iScanStep;

// How long the pointer rests on a thing before it counts as a click, in milliseconds,
// DWELL_TIME_MIN to DWELL_TIME_MAX; 0 while dwelling is off (at start).
#define DWELL_TIME_MIN 500
#define DWELL_TIME_MAX 5000
#define DWELL_TIME_DEFAULT 1000
extern int iDwellTime;

// The language the program speaks: a tag such as "de" or "pt_BR"; empty for the desktop's.
#define LANGUAGE_TAG_SIZE 16
extern char szLanguage[LANGUAGE_TAG_SIZE];
// 0 when printing is not offered: the Print button is drawn as not available and P does nothing.
extern int bPrintOn;
// 1 when a child cannot leave the program: Quit, Q and the desktop's close do nothing, and the
// program keeps the keyboard while it has the focus. A grown-up holds Ctrl+Alt+Q for two
// seconds; a session's end still ends it.
extern int bLockOn;
// A folder of pages a class shares, read only, shown after the six; empty for none.
extern char szClassPages[MAX_PATH];
// 0: the program runs in an 800x600 window instead of over the whole screen.
extern int bFullScreen;

enum {
    SETTING_MUSIC,
    SETTING_VOLUME,
    SETTING_SCAN,
    SETTING_DWELL,
    SETTING_LANGUAGE,
    SETTING_PRINT,
    SETTING_LOCK,
    SETTING_PAGES,
    SETTING_FULLSCREEN,
    SETTING_COUNT
};

// What a setting's value is, and so how it is read and shown.
enum {
    KIND_SWITCH,    // on, off (int 1 or 0)
    KIND_NUMBER,    // a whole number from iMin to iMax
    KIND_SECONDS,   // off, or seconds such as 1.5, kept inside iMin..iMax milliseconds (int ms)
    KIND_LANGUAGE,  // auto, or a language tag (char [LANGUAGE_TAG_SIZE])
    KIND_FOLDER     // none, or an absolute path (char [MAX_PATH])
};

typedef struct tagSETTING {
    LPCSTR lpszName;
    int iKind;
    void* lpValue;
    int iMin, iMax;
    LPCSTR lpszDefault;
    // What the option alone (--scan) means; NULL when it must be given a value.
    LPCSTR lpszBare;
    // 1 when the program keeps the user's choice in settings.txt itself (M, --scan).
    int bKept;
    // The values as --help shows them ("on|off"), and what the setting does, in one line.
    LPCSTR lpszValues;
    LPCSTR lpszHelp;
} SETTING;
extern const SETTING Settings[SETTING_COUNT];

// Where a value came from, each place overriding the one before.
enum { FROM_BUILT_IN, FROM_SYSTEM, FROM_USER, FROM_COMMAND_LINE, FROM_FIXED };
extern int iSettingFrom[SETTING_COUNT];
// The file of a value from a file; empty otherwise.
extern char szSettingPlace[SETTING_COUNT][MAX_PATH];
// The user's own choice of each setting as settings.txt holds it (empty: none), kept apart
// from the value in force so that writing the file never copies a system's value into it.
#define SETTING_TEXT_SIZE MAX_PATH
extern char szUserChoice[SETTING_COUNT][SETTING_TEXT_SIZE];
// The file read as the user's settings: SETTINGS_FILE in the data folder, or its full path when
// the settings are read before the program works there.
extern char szUserSettingsFile[MAX_PATH];

// The setting of that name (any case), or -1.
int FindSetting(LPCSTR lpszName);
// Gives setting i the value from a place. NULL when it was taken (or the setting is fixed and
// the place is not the fixed values: then nothing changes); otherwise why the value is not one
// of the setting's, in a few words.
LPCSTR SetSetting(int i, LPCSTR lpszValue, int iFrom, LPCSTR lpszPlace);
// The value in force as a file or the command line would give it ("on", "1.5", "auto").
void ShowSetting(int i, LPSTR lpszText, int cchText);
int IsSettingFixed(int i);

// A step time as the command line or the file give it ("off", or seconds such as "1.5"): the
// milliseconds (0 for off), kept inside the range; -1 when it is neither.
int ParseScanStep(const char* lpszValue);
// The same for the resting pointer's time, in its range.
int ParseDwellTime(const char* lpszValue);

// Every setting to its built-in default, from nowhere else.
void ResetSettings(void);
// The system's files, least important first; 1 when one was read.
int ReadSystemSettings(void);
// A settings file: the system's (bSystem, where "[fixed]" begins the fixed values) or the
// user's. 1 when it was read, 0 when it is missing or not a settings file at all.
int ReadSettingsFile(LPCSTR lpszFile, int bSystem);
// The user's file, szUserSettingsFile; 1 when it was read, 0 when the defaults stand.
int ReadSettings(void);
// The built-in defaults, the system's files and the user's file, in that order.
void ReadAllSettings(void);
// The program changed a setting it keeps (M, --scan, a second copy's option): the value in
// force becomes the user's choice and the file is written. 0 when the setting is fixed (nothing
// is written) or the file could not be written.
int KeepSetting(int i);
// Writes the user's choices whole, replacing the old file only once the new one is on disk;
// 1 on success.
int WriteSettings(void);
// The language setting handed to the platform: its texts and resources follow it from now on.
void ApplyLanguageSetting(void);
