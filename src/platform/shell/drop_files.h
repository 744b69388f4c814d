// Files dropped on the program's window: the queue hands the desktop's drop here, which turns it
// into the classic WM_DROPFILES for the window that accepts files.
#pragma once
#include <string>
#include <vector>

namespace platform::shell {

// Posts WM_DROPFILES with a new HDROP holding these paths to the top-level window that accepts
// files (the main window first); without one the drop is ignored.
void deliverDrop(std::vector<std::string> paths);

}  // namespace platform::shell
