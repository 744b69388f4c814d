// Handing work to the thread that runs the message loop, so window state is only ever touched on
// that thread; postToUiThread may be called from any thread.
#pragma once
#include <functional>

namespace platform {

// Thread-safe: runs fn on the message-loop thread the next time it looks at its queue
// (GetMessageA, PeekMessageA, or a modal loop), waking it if it waits.
void postToUiThread(std::function<void()> fn);

// Runs every function handed over so far; called by the queue.
void runUiThreadTasks();

}  // namespace platform
