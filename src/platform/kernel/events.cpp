// Events: CreateEventA, SetEvent, ResetEvent. A manual-reset event stays signalled until it is
// reset; an auto-reset one lets exactly one waiter through and is then unsignalled again. Only
// unnamed events: the program signals between its own threads, never between processes.
#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/kernel/waitable.h"
#include "platform/win32.h"

namespace platform::kernel {
namespace {

// The flag holds the state and the condition variable only wakes threads to look at it, so a set()
// made before anyone waits is not lost.
class Event : public Waitable {
public:
    Event(bool manualReset, bool signalled) : manualReset_(manualReset), signalled_(signalled) {}

    void set() {
        std::lock_guard lock(mutex_);
        signalled_ = true;
        // One wake-up is enough for an auto-reset event, since the first waiter through clears the
        // flag again.
        if (manualReset_) changed_.notify_all();
        else changed_.notify_one();
    }
    void reset() {
        std::lock_guard lock(mutex_);
        signalled_ = false;
    }
    bool waitFor(std::optional<std::chrono::milliseconds> timeout) override {
        std::unique_lock lock(mutex_);
        auto isSet = [&] { return signalled_; };
        // The flag is checked again after each wake-up, so a spurious one, or one whose signal
        // another thread took first, goes back to waiting.
        if (!timeout) changed_.wait(lock, isSet);
        else if (!changed_.wait_for(lock, *timeout, isSet)) return false;
        // Cleared under the same lock as the test, so two waiters cannot both use one signal. Two
        // sets before a wait still let only one through.
        if (!manualReset_) signalled_ = false;
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    const bool manualReset_;
    bool signalled_;
};

// The returned shared_ptr keeps the event alive while the caller works on it.
std::shared_ptr<Event> eventOf(HANDLE h) {
    auto event = find<Event>(h);
    if (!event) SetLastError(ERROR_INVALID_HANDLE);
    return event;
}

}  // namespace
}  // namespace platform::kernel

using namespace platform;

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState, LPCSTR lpName) {
    if (lpName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    return kernel::toHandle(kernel::addObject(std::make_shared<kernel::Event>(bManualReset, bInitialState)));
}

BOOL SetEvent(HANDLE hEvent) {
    auto event = kernel::eventOf(hEvent);
    if (!event) return FALSE;
    event->set();
    return TRUE;
}

BOOL ResetEvent(HANDLE hEvent) {
    auto event = kernel::eventOf(hEvent);
    if (!event) return FALSE;
    event->reset();
    return TRUE;
}

// Looks up a Waitable, not an Event, so the object's own waitFor decides what waiting means.
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
    auto object = kernel::find<kernel::Waitable>(hHandle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    std::optional<std::chrono::milliseconds> timeout;
    // INFINITE leaves the timeout empty, which means no deadline; 0 only polls the state.
    if (dwMilliseconds != INFINITE) timeout = std::chrono::milliseconds(dwMilliseconds);
    return object->waitFor(timeout) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}
