// The three ways the turned, framed page is sent to the printer. PrintMode 0 is one DIB
// stretched by the printer; any other value is PrintAlternate: two screen-format bands, each
// stretched by the printer (1 and every value but 2), or tiles enlarged here and copied
// unstretched (2), for printers whose own stretching fails.
#pragma once
#include "platform/win32.h"

// The mode the print options dialog chose, kept in printer.dta.
extern LONG PrintMode;

int PrintDefault(HDC hPrinterDC, int xPage, int yPage);
int PrintAlternate(HDC hPrinterDC, int xPage, int yPage);
void RotatePage(void);
