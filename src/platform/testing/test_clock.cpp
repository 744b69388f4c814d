// The test clock's switch and moves, and the timer thread driven on it: the clock's and the
// timer service's state, seen from the testing library (kernel/clock_state.h, mm/timer_service.h).
#include "platform/testing/test_clock.h"

#include <mutex>

#include "platform/kernel/clock_state.h"
#include "platform/mm/timer_service.h"
#include "platform/testing/testing.h"

namespace platform {

void clock::useTestClock(bool on) {
    State& s = state();
    {
        std::lock_guard lock(s.mutex);
        s.testNow.store(0);
        s.test.store(on);
        ++s.generation;
    }
    s.changed.notify_all();
}

void clock::advanceMicros(uint64_t us) {
    State& s = state();
    moveTestClockTo(s, s.testNow.load() + us, false);
}

void mmtimer::TimerService::advance(uint64_t us) {
    const uint64_t target = clock::nowMicros() + us;
    std::unique_lock lock(mutex_);
    for (;;) {
        waitIdle(lock);
        uint64_t now = clock::nowMicros();
        if (now >= target) return;
        auto it = earliest();
        uint64_t next = it != timers_.end() && it->second.deadline < target ? it->second.deadline : target;
        lock.unlock();
        clock::advanceMicros(next - now);
        lock.lock();
    }
}

void testing::advanceTimers(uint64_t us) { mmtimer::service().advance(us); }
int testing::timerPeriodsBegun() { return mmtimer::service().periods(); }
uint64_t testing::timerCallbacks() { return mmtimer::service().callbacks(); }

}  // namespace platform
