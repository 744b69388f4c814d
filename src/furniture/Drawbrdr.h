// The wooden border framing the page: four strips from two bitmaps loaded at start-up.
#pragma once
#include "platform/win32.h"

#define SCREEN_WIDTH 800
#define SCREEN_HEIGHT 600
#define BORDER_SIZE 70

void DrawBorder(HDC hdc);
