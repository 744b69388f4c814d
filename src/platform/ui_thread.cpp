// Work handed to the message-loop thread by other threads (the single-instance server).
#include "platform/ui_thread.h"

#include <mutex>
#include <vector>

#include "platform/queue.h"

namespace platform {
namespace {
std::mutex gMutex;
std::vector<std::function<void()>> gTasks;
}  // namespace

void postToUiThread(std::function<void()> fn) {
    {
        std::lock_guard lock(gMutex);
        gTasks.push_back(std::move(fn));
    }
    queue::wake();
}

void runUiThreadTasks() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard lock(gMutex);
        if (gTasks.empty()) return;
        tasks.swap(gTasks);
    }
    for (auto& t : tasks) t();
}

}  // namespace platform
