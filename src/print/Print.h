// Printing the page: the print job (dialog, document, abort procedure) around the three
// print modes of PrintModes.
#pragma once
#include "platform/win32.h"

int PrintPage(HWND hWnd);
HDC ShowPrintDialog(HWND hWndOwner);
BOOL CALLBACK AbortProc(HDC hPrinterDC, int iCode);
