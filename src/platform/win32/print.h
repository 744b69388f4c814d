// Printing: the print dialog (common dialogs) and the document calls on a printer DC.
// Served by src/platform/print/; the classic names, types and results.
#pragma once
#include "platform/win32/types.h"

typedef UINT_PTR(CALLBACK* LPPRINTHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
typedef UINT_PTR(CALLBACK* LPSETUPHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

// Carries both the request and the answer. lStructSize must hold the structure's size before the
// call; CDERR_STRUCTSIZE reports a wrong one.
typedef struct tagPDA {
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode;
    HGLOBAL hDevNames;
    // Filled in only when PD_RETURNDC or PD_RETURNIC is set; the caller then owns the DC and ends
    // it with DeleteDC.
    HDC hDC;
    // Read on entry and rewritten on return, so test the user's choices here after the call.
    DWORD Flags;
    // The page range counts only if PD_PAGENUMS is set on return.
    WORD nFromPage;
    WORD nToPage;
    WORD nMinPage;
    WORD nMaxPage;
    WORD nCopies;
    HINSTANCE hInstance;
    LPARAM lCustData;
    LPPRINTHOOKPROC lpfnPrintHook;
    LPSETUPHOOKPROC lpfnSetupHook;
    LPCSTR lpPrintTemplateName;
    LPCSTR lpSetupTemplateName;
    HGLOBAL hPrintTemplate;
    HGLOBAL hSetupTemplate;
} PRINTDLGA, *LPPRINTDLGA;
typedef PRINTDLGA PRINTDLG;
typedef LPPRINTDLGA LPPRINTDLG;

// Zero, so "all pages" shows as neither PD_SELECTION nor PD_PAGENUMS being set.
#define PD_ALLPAGES 0x00000000
#define PD_SELECTION 0x00000001
#define PD_PAGENUMS 0x00000002
#define PD_NOSELECTION 0x00000004
#define PD_NOPAGENUMS 0x00000008
#define PD_COLLATE 0x00000010
#define PD_PRINTTOFILE 0x00000020
#define PD_PRINTSETUP 0x00000040
#define PD_NOWARNING 0x00000080
#define PD_RETURNDC 0x00000100
#define PD_RETURNIC 0x00000200
#define PD_RETURNDEFAULT 0x00000400
#define PD_SHOWHELP 0x00000800
#define PD_USEDEVMODECOPIES 0x00040000
#define PD_DISABLEPRINTTOFILE 0x00080000
#define PD_HIDEPRINTTOFILE 0x00100000
#define PD_NONETWORKBUTTON 0x00200000

// Why PrintDlgA returned FALSE: 0 when the user cancelled.
#define CDERR_STRUCTSIZE 0x0001
#define PDERR_CREATEICFAILURE 0x100A
DWORD CommDlgExtendedError(void);

BOOL PrintDlgA(LPPRINTDLGA lppd);
#define PrintDlg PrintDlgA

typedef struct _DOCINFOA {
    int cbSize;
    LPCSTR lpszDocName;
    LPCSTR lpszOutput;
    LPCSTR lpszDatatype;
    DWORD fwType;
} DOCINFOA, *LPDOCINFOA;
typedef DOCINFOA DOCINFO;

// Returning FALSE cancels the print job, TRUE lets it go on.
typedef BOOL(CALLBACK* ABORTPROC)(HDC, int);

// Results of the document calls below zero
#define SP_ERROR (-1)
#define SP_APPABORT (-2)
#define SP_USERABORT (-3)
#define SP_OUTOFDISK (-4)
#define SP_OUTOFMEMORY (-5)

int StartDocA(HDC hdc, const DOCINFOA* lpdi);
#define StartDoc StartDocA
int StartPage(HDC hdc);
int EndPage(HDC hdc);
int EndDoc(HDC hdc);
int AbortDoc(HDC hdc);
int SetAbortProc(HDC hdc, ABORTPROC proc);
// Not of Windows: the name, without folder or extension, that the next document on this printer
// DC is given where it is saved as a file (the "PDF file" choice) instead of the document's name,
// so that a saved printout can be named after what it shows. FALSE for a DC that is no printer's.
BOOL SetPrintFileNameA(HDC hdc, LPCSTR lpszName);
