// Reading and writing printer.dta, the one file that carries the print mode from run to run.
#include "print/PrintModeFile.h"

#include "platform/win32.h"
#include "print/PrintModes.h"

static void WriteMode(HFILE hFile) {
    const DWORD dwMode = (DWORD)PrintMode;
    // Split by shifts, so the file's byte order does not depend on the machine: mode 2 is written
    // as 2, 0, 0, 0.
    const BYTE Mode[4] = {(BYTE)dwMode, (BYTE)(dwMode >> 8), (BYTE)(dwMode >> 16), (BYTE)(dwMode >> 24)};
    _lwrite(hFile, (LPCSTR)Mode, 4);
}

void ReadPrintMode(void) {
    PrintMode = 0;
    HFILE hFile = _lopen(PRINT_MODE_FILE, OF_READWRITE | OF_SHARE_DENY_WRITE);
    if (hFile == HFILE_ERROR) {
        hFile = _lcreat(PRINT_MODE_FILE, 0);
        if (hFile != HFILE_ERROR) WriteMode(hFile);
    }
    if (hFile == HFILE_ERROR) return;
    // After WriteMode the position is 4; without the rewind a newly created file would read as
    // empty.
    _llseek(hFile, 0, FILE_BEGIN);
    BYTE Mode[4] = {0, 0, 0, 0};
    if (_lread(hFile, Mode, 4) != (UINT)HFILE_ERROR)
        PrintMode = (LONG)((DWORD)Mode[0] | ((DWORD)Mode[1] << 8) | ((DWORD)Mode[2] << 16) | ((DWORD)Mode[3] << 24));
    _lclose(hFile);
}

void SavePrintMode(void) {
    HFILE hFile = _lopen(PRINT_MODE_FILE, OF_READWRITE | OF_SHARE_DENY_WRITE);
    // Creating is only the fallback because _lcreat truncates, which would lose what follows the
    // first four bytes.
    if (hFile == HFILE_ERROR) hFile = _lcreat(PRINT_MODE_FILE, 0);
    if (hFile == HFILE_ERROR) return;
    WriteMode(hFile);
    _lclose(hFile);
}
