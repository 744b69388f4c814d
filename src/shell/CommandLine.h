// The command line: the settings' options (--scan, --lock=on... from the table of settings),
// and --settings, --help and --version, which answer on the terminal and end without a display
// and without touching the data folder. An unknown option or a value that is not one of its
// setting's is one line on stderr and exit status 2. What is left are pictures; a picture
// whose name looks like an option is named after "--", which the entry point takes out (it
// makes every picture a full path first, so none of them begins with "-").
#pragma once
#include "platform/win32.h"

// The exit status when the command line cannot be understood.
#define BAD_COMMAND_LINE 2

// Before anything else starts: the settings read from their places, the options taken out of
// __argv (and __argc), the language chosen. -1 when the program is to start; otherwise the
// exit status of an answer given on the terminal (--help, --version, --settings) or of a
// command line that could not be understood.
int ReadCommandLine(void);
// The options alone, read over the settings already in force; the same results.
int TakeProgramOptions(void);
// Once the program works in its data folder: what the options asked of the settings the
// program keeps (--scan) is kept for the next start too.
void ApplyProgramOptions(void);

// "--scan[=off|SECONDS]", "--volume=0-100": how setting i is given on the command line.
void SettingOption(int i, LPSTR lpszText, int cchText);
// The help, as --help prints it.
void PrintHelp(void);
// Every setting as "name=value  # from PLACE", as --settings prints it.
void PrintSettings(void);

// The running copy is told what a second copy's options asked of the settings it takes while
// it runs (scan, dwell): WM_COPYDATA of this kind holding "name=value" lines, so that the
// menu's "with one switch" works while the program is open too.
#define SETTINGS_COPYDATA 0x54575353
// Sends this copy's options of those settings, if it had any, to the copy that runs; 1 when
// there were none or they were taken.
int SendOptionsToWindow(HWND hWndFirst);
// The running copy's side: each value replaces the setting (unless it is fixed) and is kept,
// and scanning starts or stops on the page screen at once. FALSE for any other data.
LRESULT TakeCopiedOptions(const COPYDATASTRUCT* lpcds);
