// Window calls between running copies of the program of one user. A second copy that finds
// the first copy's window handle in the shared slot acts on it through these calls, which
// travel over the private socket that the first copy opened with its named mutex.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace platform::instance {

// CopyData sends WM_COPYDATA: arg is its dwData (32 bits) and the payload its bytes.
enum class RemoteOp : int { IsIconic = 1, Restore = 2, SetForeground = 3, Enable = 4, CopyData = 5 };

// The most a payload may hold; a longer one is not sent.
constexpr size_t kMaxPayload = 64 * 1024;

// True when the handle belongs to a window of another process.
bool isForeignHandle(uintptr_t handle);

// Asks the copy that owns the named mutex this process found already existing to run op on
// its window 'handle'. Returns the answer, or 0 when it cannot be reached.
int callRemoteWindow(uintptr_t handle, RemoteOp op, int arg, const std::string& payload = {});

// Installed by the window manager: runs op on a local window (called on the UI thread).
void setLocalHandler(std::function<int(uintptr_t handle, RemoteOp op, int arg, const std::string& payload)> handler);

}  // namespace platform::instance
