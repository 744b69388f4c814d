// The ids of the commands the buttons send to the main window, and the main window's private
// messages, through which an area asks the shell for what only the shell may do.
#pragma once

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
// Sent when a fill, a wipe or a print job has ended: a close that waited for it goes on now.
#define WM_OPERATIONENDED 2028
// Sent when the program cannot go on: the shell shuts it down.
#define WM_GIVEUP 2030
// Posted when pictures wait to be made pages (a drop, a second copy, the command line).
#define WM_IMPORTPICTURES 2032
