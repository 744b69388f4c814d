// The program's own options on the command line (--scan, --scan=SECONDS, --scan=off, and
// --dwell, --dwell=SECONDS, --dwell=off), taken out before the rest is read as pictures. A
// picture whose name looks like an option is named after "--", which the entry point takes out.
#pragma once
#include "platform/win32.h"

// Removes the options from __argv (and __argc), keeping what they ask for; 0 when one of them
// could not be understood (it is said on stderr, and passed over).
int TakeProgramOptions(void);
// After the settings are read: what the options asked for replaces them, and is kept.
void ApplyProgramOptions(void);

// The running copy is told what a second copy's options asked for (WM_COPYDATA of this kind,
// the step in milliseconds as an int), so that the menu's "with one switch" works while the
// program is open too.
#define SCAN_COPYDATA 0x54575353
// The same for --dwell: the rest time in milliseconds, 0 for off.
#define DWELL_COPYDATA 0x54574457
// Sends this copy's scan and dwell options, if it had them, to the copy that runs; 1 when there
// were none or they were taken.
int SendOptionsToWindow(HWND hWndFirst);
// The running copy's side: a step from another copy replaces the setting, is kept, and
// scanning starts or stops on the page screen at once. FALSE for any other data.
LRESULT TakeCopiedOptions(const COPYDATASTRUCT* lpcds);
