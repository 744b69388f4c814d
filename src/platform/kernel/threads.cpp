// CreateThread: a thread of the program's own, behind a handle it can wait for. Closing the
// handle leaves the thread running, as it does on the classic system; the thread's end is kept
// in a state the thread and its handle share, so neither outlives what it needs.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/kernel/waitable.h"
#include "platform/win32.h"

namespace platform::kernel {
namespace {

struct ThreadEnd {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    DWORD exitCode = STILL_ACTIVE;
};

class Thread : public Waitable {
public:
    Thread(LPTHREAD_START_ROUTINE start, LPVOID parameter) : end_(std::make_shared<ThreadEnd>()) {
        thread_ = std::thread([end = end_, start, parameter] {
            const DWORD code = start(parameter);
            std::lock_guard lock(end->mutex);
            end->done = true;
            end->exitCode = code;
            end->ended.notify_all();
        });
    }
    ~Thread() override { thread_.detach(); }

    bool waitFor(std::optional<std::chrono::milliseconds> timeout) override {
        std::unique_lock lock(end_->mutex);
        if (!timeout) {
            end_->ended.wait(lock, [&] { return end_->done; });
            return true;
        }
        return end_->ended.wait_for(lock, *timeout, [&] { return end_->done; });
    }
    DWORD exitCode() {
        std::lock_guard lock(end_->mutex);
        return end_->exitCode;
    }
    DWORD id() const { return DWORD(std::hash<std::thread::id>{}(thread_.get_id()) & 0x7FFFFFFF); }

private:
    std::shared_ptr<ThreadEnd> end_;
    std::thread thread_;
};

}  // namespace
}  // namespace platform::kernel

using namespace platform;

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter,
                    DWORD dwCreationFlags, LPDWORD lpThreadId) {
    // A thread made suspended would need ResumeThread, which the program never calls.
    if (!lpStartAddress || dwCreationFlags != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::shared_ptr<kernel::Thread> thread;
    try {
        thread = std::make_shared<kernel::Thread>(lpStartAddress, lpParameter);
    } catch (const std::system_error&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (lpThreadId) *lpThreadId = thread->id();
    return kernel::toHandle(kernel::addObject(thread));
}

BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode) {
    auto thread = kernel::find<kernel::Thread>(hThread);
    if (!thread || !lpExitCode) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *lpExitCode = thread->exitCode();
    return TRUE;
}
