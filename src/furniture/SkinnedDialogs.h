// The four dialogs: bitmap backgrounds, owner-drawn bitmap buttons, black text on the artwork.
#pragma once
#include "platform/win32.h"

#define DLG_NONE (-1)

#define IDC_ABOUT 110
#define IDC_PRINT_OPTIONS 111
#define IDC_MODE_DEFAULT 112
#define IDC_MODE_ALTERNATE1 113
#define IDC_MODE_ALTERNATE2 114

void PlaceDialog(HWND hDlg, int iDialog);
HBRUSH SetDialogTextColors(HDC hdc);

INT_PTR CALLBACK InfoDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK AboutDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK PrintOptionsDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK EndingDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
