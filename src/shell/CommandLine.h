// The program's own options on the command line (--scan, --scan=SECONDS, --scan=off), taken
// out before the rest is read as pictures. A picture whose name looks like an option is named
// after "--", which the entry point takes out.
#pragma once
#include "platform/win32.h"

// Removes the options from __argv (and __argc), keeping what they ask for; 0 when one of them
// could not be understood (it is said on stderr, and passed over).
int TakeProgramOptions(void);
// After the settings are read: what the options asked for replaces them, and is kept.
void ApplyProgramOptions(void);
