// Paints every owner-drawn button of the screen from its bitmaps.
#pragma once
#include "platform/win32.h"

BOOL DrawButton(const DRAWITEMSTRUCT* lpdis);
