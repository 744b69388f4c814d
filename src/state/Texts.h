// The string table's texts for message boxes, read into one of two slots so that a box can
// show a text and its caption at once.
#pragma once
#include <string>

#include "platform/win32.h"

// The text of string uId in slot iSlot (0 or 1), empty when there is none; valid until the
// slot is read into again.
LPSTR LoadText(UINT uId, int iSlot);

// The program's own words, from the code page, for a box that also shows names in any script;
// with CP_UTF8 a name as the desktop spells it.
std::u16string WideText(LPCSTR lpszText, UINT uCodePage = CP_ACP);
