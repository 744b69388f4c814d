// Where files dropped on the program go: the top-level window that accepts files (the main
// window first) gets WM_DROPFILES with an HDROP of their paths (shell/drop_files.h).
#pragma once
#include <string>
#include <vector>

namespace platform::windows {

// Posts the drop to the window that accepts files; without one the drop is ignored.
void deliverDrop(std::vector<std::string> paths);

}  // namespace platform::windows
