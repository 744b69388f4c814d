// The ring of six pages, the current page and its title strip under the page.
#pragma once
#include "platform/win32.h"

#define PAGE_COUNT 6
#define TITLE_WIDTH 140
#define TITLE_HEIGHT 10
#define TITLE_LEFT 330
#define TITLE_TOP 561

extern LPCSTR const PageFiles[PAGE_COUNT];
extern const int TitleRows[PAGE_COUNT];
extern int iPage;

int PageDown(HWND hWnd);
int PageUp(HWND hWnd);
void DrawTitle(HDC hdc);
// The search made when the intro screen is left: pages 0 to 5 in turn until one loads. When
// none does, the program says so and shuts down; the result is then 0.
int LoadFirstPage(void);
