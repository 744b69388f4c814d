// A short notice over the lower part of the screen that goes by itself after a few seconds:
// where a thing the person asked for went (a printout saved as a file). It takes no input and
// no focus: the pointer passes through it to the page, so the child colours on under it. A
// second notice replaces the first.
#pragma once
#include <string>

#include "platform/win32.h"

namespace platform::notice {

constexpr UINT kPassingMs = 6000;

// Shows the lines (in UTF-8: a folder's name may have letters the code page lacks) over the
// owner's screen; the window's text is the code page's spelling of them.
void pass(HWND owner, const std::string& lines);
// The notice shown now, or null.
HWND passing();
// The words it shows, as spelled; empty when none is shown.
std::u16string passingWords();

}  // namespace platform::notice
