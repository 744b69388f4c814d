// Work handed to the message-loop thread by other threads (the single-instance server): tasks run
// in the order posted, from the message loop, and a post wakes a loop that is waiting.
#include "platform/user/ui_thread.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/user/queue.h"

namespace platform {
namespace {
std::mutex gMutex;
std::vector<std::function<void()>> gTasks;
std::atomic<bool> gPending{false};  // lets the queue skip the lock on every look
}  // namespace

void postToUiThread(std::function<void()> fn) {
    {
        std::lock_guard lock(gMutex);
        gTasks.push_back(std::move(fn));
        gPending.store(true, std::memory_order_release);
    }
    queue::wake();
}

void runUiThreadTasks() {
    if (!gPending.load(std::memory_order_acquire)) return;
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard lock(gMutex);
        tasks.swap(gTasks);
        gPending.store(false, std::memory_order_relaxed);
    }
    for (auto& t : tasks) t();
}

}  // namespace platform
