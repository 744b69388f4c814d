// Files dropped on the program's window, as the classic HDROP the program reads them from: the
// window system's side (which window takes the drop, WM_DROPFILES) is user/drop_target.cpp.
#pragma once
#include <string>
#include <vector>

#include "platform/win32.h"

namespace platform::shell {

// A new HDROP holding these paths, until DragFinish.
HDROP makeDrop(std::vector<std::string> paths);

}  // namespace platform::shell
