// The intro screen: the green woven background, the wooden panel with its drop shadow, the
// title picture and the small print. Its OK button is a child window of its own.
#pragma once
#include "platform/win32.h"

#define INTRO_PANEL_LEFT 216
#define INTRO_PANEL_TOP 120
#define INTRO_PANEL_SIZE 360
#define DOT_TILE_SIZE 8

void DrawIntroScreen(HDC hdc);
int DrawIntroPanel(HDC hdc, int x, int y);
