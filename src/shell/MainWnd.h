// The main window: screen states, command routing, the page-screen paint.
#pragma once
#include "platform/win32.h"

#define IDC_QUIT 1001
#define IDC_PRINT 1002
#define IDC_CLEAR 1003
#define IDC_INFO 1004
#define IDC_UP 1005
#define IDC_DOWN 1006
#define IDC_OK 1007
#define IDC_FAMILY 2000
#define IDC_SWATCH 2008

#define WM_CREATEPANEL 2024
#define WM_CREATEOKBUTTON 2026

#define MAIN_CLASS_NAME "TWELLWIN4"

extern int iScreenState;
extern int bBusy;
extern LONG PrintMode;

LRESULT CALLBACK MainWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
void DestroyOkButton(void);
// Carries out a close that came while a long operation ran, and makes pages of the pictures
// that came; called when it has ended.
void CloseIfDeferred(void);
int LeaveIntro(HWND hWnd);
