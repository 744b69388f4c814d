// The program's dialogs, described by tables and built into in-memory templates when run.
#pragma once
#include "platform/win32.h"

#define DLG_INFO 0
#define DLG_PRINT_OPTIONS 1
#define DLG_ABOUT 2
#define DLG_ENDING 3
#define DLG_COUNT 4

#define TEMPLATE_BLOCK_SIZE 4096

struct DIALOG_RECORD {
    DWORD dwStyle;
    BYTE bItemCount;
    WORD x, y;
    WORD cx, cy;
    LPCWSTR lpszMenu;
    LPCWSTR lpszClass;
    LPCWSTR lpszTitle;
    WORD wPointSize;
    LPCWSTR lpszFace;
};

struct CONTROL_RECORD {
    LONG x, y, cx, cy;
    LONG id;
    DWORD dwStyle;
    LPCWSTR lpszClass;  // null ends a list
    LPCWSTR lpszText;
    BYTE bExtraCount;
    BYTE Extra[10];
};

extern const DIALOG_RECORD DialogRecords[DLG_COUNT];
extern const CONTROL_RECORD* ControlTables[DLG_COUNT];

void FillControlTables(void);
int AlignDword(int iPos);
// Both return the position after what they wrote, or 0 when it would not fit in the block.
int WriteDialogHeader(LPBYTE lpBlock, int iPos, const DIALOG_RECORD* lpRecord, int baseX, int baseY);
int WriteDialogItem(LPBYTE lpBlock, int iPos, const CONTROL_RECORD* lpRecord, int baseX, int baseY);
HGLOBAL BuildDialogTemplate(int iDialog);
INT_PTR RunDialog(HWND hWndOwner, int iDialog, DLGPROC lpDialogProc, LPARAM lParam);
