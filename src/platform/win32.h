// The Win32 subset this program is written against, provided on Linux by our own platform layer.
// Names, types, constants and structure layouts are the classic ones; only what the program
// calls is declared.
#pragma once
#include "platform/win32/types.h"
#include "platform/win32/kernel.h"
#include "platform/win32/user.h"
#include "platform/win32/gdi.h"
#include "platform/win32/mm.h"
#include "platform/win32/ddraw.h"
#include "platform/win32/print.h"
#include "platform/win32/shell.h"

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
