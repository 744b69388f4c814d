// The program's instance and its one main window, which every area draws on or posts to, and
// the handler that is asked to free memory when the page buffers cannot be had.
#pragma once
#include "platform/win32.h"

#define MAIN_CLASS_NAME "TWELLWIN4"

typedef int (*MEMORY_HANDLER)(SIZE_T bytes);

extern HINSTANCE hInst;
extern HWND hWndMain;
extern MEMORY_HANDLER lpfnMemoryHandler;

MEMORY_HANDLER SetMemoryHandler(MEMORY_HANDLER lpfnHandler);
