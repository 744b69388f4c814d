// One reset for the program's whole state: every module hands in the reset kept beside its
// globals and file statics, so a test can put the program back as a fresh start has it.
#pragma once

typedef void (*STATE_RESET)(void);

// Keeps a module's reset; each module does so once, as its file is initialised. 1 when kept.
int KeepStateReset(STATE_RESET lpfnReset);
// Runs every kept reset. Only the modules linked into the program have state to reset.
void ResetProgramState(void);
