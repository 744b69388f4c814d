// A message for the person at the screen that arises before the program has a window (the
// data folder is chosen before WinMain runs). It waits until the program's first window is on
// screen and the program waits for input, then shows as a message box over that window: the
// parent sees it over the intro screen, in the same place as every other message.
#pragma once
#include <string>

namespace platform::notice {

// Keeps the text for later; a second notice before the first is shown joins it.
void post(const std::string& text, const std::string& caption);

// Called by GetMessageA when the queue is empty: shows a kept notice once a visible, enabled
// top-level window can own it; true when it showed one. Message boxes and dialogs run their
// own loop, so a notice never lands on top of one of them.
bool showIfDue();

}  // namespace platform::notice
