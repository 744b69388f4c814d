// HDROP: the list of paths of one drop, a kernel object that lives until DragFinish, and the
// window flag that says a window takes drops (WS_EX_ACCEPTFILES, set by DragAcceptFiles).
#include "platform/shell/drop_files.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/kernel/handles.h"
#include "platform/user/window.h"
#include "platform/win32.h"

namespace platform::shell {
namespace {

class Drop : public kernel::Object {
public:
    explicit Drop(std::vector<std::string> paths) : paths(std::move(paths)) {}
    std::vector<std::string> paths;
};

std::shared_ptr<Drop> dropOf(HDROP h) { return kernel::find<Drop>(reinterpret_cast<uintptr_t>(h)); }

bool acceptsFiles(HWND h) {
    Window* w = windows::find(h);
    return w && !w->isChild() && (w->exStyle & WS_EX_ACCEPTFILES);
}

}  // namespace

void deliverDrop(std::vector<std::string> paths) {
    if (paths.empty()) return;
    HWND target = acceptsFiles(windows::mainWindow()) ? windows::mainWindow() : nullptr;
    for (HWND h : windows::topLevels())
        if (!target && acceptsFiles(h)) target = h;
    if (!target) return;
    const uintptr_t drop = kernel::addObject(std::make_shared<Drop>(std::move(paths)));
    if (!PostMessageA(target, WM_DROPFILES, WPARAM(drop), 0)) kernel::removeObject(drop);
}

}  // namespace platform::shell

using namespace platform;

void DragAcceptFiles(HWND hWnd, BOOL fAccept) {
    if (Window* w = windows::find(hWnd)) {
        if (fAccept) {
            w->exStyle |= WS_EX_ACCEPTFILES;
        } else {
            w->exStyle &= ~DWORD(WS_EX_ACCEPTFILES);
        }
    }
}

UINT DragQueryFileA(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch) {
    auto drop = shell::dropOf(hDrop);
    if (!drop) return 0;
    if (iFile == 0xFFFFFFFF) return UINT(drop->paths.size());
    if (iFile >= drop->paths.size()) return 0;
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
