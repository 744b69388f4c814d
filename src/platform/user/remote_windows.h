// Window calls between running copies of the program of one user. A second copy that finds
// the first copy's window handle in the shared slot acts on it through these calls, which
// travel over the private socket that the first copy opened with its named mutex.
#pragma once
#include <cstdint>
#include <functional>

namespace platform::instance {

enum class RemoteOp : int { IsIconic = 1, Restore = 2, SetForeground = 3, Enable = 4 };

// True when the handle belongs to a window of another process.
bool isForeignHandle(uintptr_t handle);

// Asks the copy that owns the named mutex this process found already existing to run op on
// its window 'handle'. Returns the answer, or 0 when it cannot be reached.
int callRemoteWindow(uintptr_t handle, RemoteOp op, int arg);

// Installed by the window manager: runs op on a local window (called on the UI thread).
void setLocalHandler(std::function<int(uintptr_t handle, RemoteOp op, int arg)> handler);

}  // namespace platform::instance
