// See the header. DragAcceptFiles marks a window with WS_EX_ACCEPTFILES, as the classic call does.
#include "platform/user/drop_target.h"

#include "platform/shell/drop_files.h"
#include "platform/user/window.h"
#include "platform/win32.h"

namespace platform::windows {
namespace {

// Delivery of dropped files turns on one extended style bit: DragAcceptFiles sets or clears it,
// and deliverDrop posts WM_DROPFILES to the main window when that is not a child and has the bit,
// else to the first top-level window that qualifies.
bool acceptsFiles(HWND h) {
    Window* w = find(h);
    return w && !w->isChild() && (w->exStyle & WS_EX_ACCEPTFILES);
}

}  // namespace

void deliverDrop(std::vector<std::string> paths) {
    if (paths.empty()) return;
    HWND target = acceptsFiles(mainWindow()) ? mainWindow() : nullptr;
    for (HWND h : topLevels())
        if (!target && acceptsFiles(h)) target = h;
    if (!target) return;
    HDROP drop = shell::makeDrop(std::move(paths));
    // The receiver of WM_DROPFILES releases the HDROP; a failed post leaves it without one, so it
    // is released here.
    if (!PostMessageA(target, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0)) DragFinish(drop);
}

}  // namespace platform::windows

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
