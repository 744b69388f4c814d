// HDROP: the list of paths of one drop, a kernel object that lives until DragFinish. Which
// window takes a drop, and DragAcceptFiles, are the window system's (user/drop_target.cpp).
#include "platform/shell/drop_files.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/kernel/handles.h"
#include "platform/win32.h"

namespace platform::shell {
namespace {

class Drop : public kernel::Object {
public:
    explicit Drop(std::vector<std::string> paths) : paths(std::move(paths)) {}
    std::vector<std::string> paths;
};

std::shared_ptr<Drop> dropOf(HDROP h) { return kernel::find<Drop>(reinterpret_cast<uintptr_t>(h)); }

}  // namespace

HDROP makeDrop(std::vector<std::string> paths) {
    return reinterpret_cast<HDROP>(kernel::addObject(std::make_shared<Drop>(std::move(paths))));
}

}  // namespace platform::shell

using namespace platform;

UINT DragQueryFileA(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch) {
    auto drop = shell::dropOf(hDrop);
    if (!drop) return 0;
    if (iFile == 0xFFFFFFFF) return UINT(drop->paths.size());
    if (iFile >= drop->paths.size()) return 0;
    // The path as the desktop gave it, byte for byte: the program hands it on, and a name in
    // letters the code page lacks must still reach the file.
    const std::string& path = drop->paths[iFile];
    if (!lpszFile) return UINT(path.size());
    if (cch == 0) return 0;
    const size_t n = std::min<size_t>(path.size(), cch - 1);
    std::memcpy(lpszFile, path.data(), n);
    lpszFile[n] = '\0';
    return UINT(n);
}

void DragFinish(HDROP hDrop) {
    if (shell::dropOf(hDrop)) kernel::removeObject(reinterpret_cast<uintptr_t>(hDrop));
}
