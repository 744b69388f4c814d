// The clock every timed service reads: the monotonic clock since start, or a test clock that only
// moves when a test (or a sleep on it) moves it. Also the classic tick counters built on it.
#include "platform/kernel/clock.h"

#include <time.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/kernel/clock_state.h"
#include "platform/win32.h"

namespace platform::clock {

State& state() {
    static State& s = *new State;  // timer threads may still read it while the program exits
    return s;
}

namespace {

uint64_t realMicros(const State& s) {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(Steady::now() - s.start).count());
}

}  // namespace

void moveTestClockTo(State& s, uint64_t target, bool onlyForward) {
    {
        std::lock_guard lock(s.mutex);
        if (onlyForward && s.testNow.load() >= target) return;
        s.testNow.store(target);
        ++s.generation;
    }
    s.changed.notify_all();
}

uint64_t nowMicros() {
    State& s = state();
    return s.test.load(std::memory_order_relaxed) ? s.testNow.load(std::memory_order_relaxed) : realMicros(s);
}

uint64_t systemMicros() {
    State& s = state();
    if (s.test.load(std::memory_order_relaxed)) return s.testNow.load(std::memory_order_relaxed);
    // steady_clock is CLOCK_MONOTONIC here: time since the machine started.
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(Steady::now().time_since_epoch()).count());
}

void sleepUntilMicros(uint64_t deadline) {
    State& s = state();
    if (s.test.load()) {
        moveTestClockTo(s, deadline, true);
        return;
    }
    const auto until = s.start + std::chrono::microseconds(deadline);
    while (Steady::now() < until) std::this_thread::sleep_until(until);
}

bool waitUntilMicros(uint64_t deadline, const std::function<bool()>& stopWaiting) {
    State& s = state();
    for (;;) {
        uint64_t seen;
        {
            std::lock_guard lock(s.mutex);
            if (nowMicros() >= deadline) return true;
            seen = s.generation;
        }
        // Asked without the clock's lock held: the predicate may take the caller's own lock, and
        // the caller may hold that lock while it calls cancelWaits.
        if (stopWaiting && stopWaiting()) return false;
        std::unique_lock lock(s.mutex);
        auto lookAgain = [&] { return s.generation != seen || nowMicros() >= deadline; };
        if (s.test.load()) {
            // A bounded real wait, so that leaving test mode meanwhile is noticed too.
            s.changed.wait_for(lock, std::chrono::milliseconds(50), lookAgain);
        } else {
            s.changed.wait_until(lock, s.start + std::chrono::microseconds(deadline), lookAgain);
        }
    }
}

void cancelWaits() {
    State& s = state();
    {
        std::lock_guard lock(s.mutex);
        ++s.generation;
    }
    s.changed.notify_all();
}

bool usingTestClock() { return state().test.load(); }

// Activity is counted per thread: only a thread's own calls between two of its readings say it
// is not spinning.
namespace {
thread_local uint64_t tActivity = 0;
}  // namespace

void noteActivity() { ++tActivity; }

namespace {

constexpr uint64_t kTicksPerSecond = 64;

uint64_t tickOf(uint64_t systemMs) { return systemMs * kTicksPerSecond / 1000; }
// The first millisecond that belongs to tick n.
uint64_t firstMsOfTick(uint64_t n) { return (n * 1000 + kTicksPerSecond - 1) / kTicksPerSecond; }

// What this thread saw at its last GetTickCount.
struct LastReading {
    bool valid = false;
    uint64_t tick = 0;
    uint64_t activity = 0;
};
thread_local LastReading tLast;

std::function<void()>& tickSleepHook() {
    static std::function<void()> run;
    return run;
}

}  // namespace

void beforeTickSleep(std::function<void()> run) { tickSleepHook() = std::move(run); }

}  // namespace platform::clock

using namespace platform;

DWORD GetTickCount(void) {
    uint64_t tick = clock::tickOf(clock::systemMicros() / 1000);
    const uint64_t activity = clock::tActivity;
    clock::LastReading& last = clock::tLast;
    if (last.valid && last.activity == activity && last.tick == tick) {
        // The caller is spinning for the next tick: let it sleep there instead. The answer it
        // gets is the one its loop would have reached. What it drew shows meanwhile.
        if (auto& run = clock::tickSleepHook()) run();
        const uint64_t target = clock::firstMsOfTick(tick + 1) * 1000;
        do {
            const uint64_t sys = clock::systemMicros();
            if (sys >= target) break;
            clock::sleepUntilMicros(clock::nowMicros() + (target - sys));
        } while (true);
        tick = clock::tickOf(clock::systemMicros() / 1000);
    }
    last = {true, tick, activity};
    return static_cast<DWORD>(tick * 1000 / clock::kTicksPerSecond);
}

DWORD timeGetTime(void) { return static_cast<DWORD>(clock::systemMicros() / 1000); }

void Sleep(DWORD dwMilliseconds) {
    clock::noteActivity();
    if (dwMilliseconds == 0) {
        std::this_thread::yield();
        return;
    }
    clock::sleepUntilMicros(clock::nowMicros() + uint64_t(dwMilliseconds) * 1000);
}

void GetSystemTimeAsFileTime(FILETIME* lpSystemTimeAsFileTime) {
    if (!lpSystemTimeAsFileTime) return;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const uint64_t t = clock::fileTimeOf(now.tv_sec, now.tv_nsec);
    lpSystemTimeAsFileTime->dwLowDateTime = DWORD(t);
    lpSystemTimeAsFileTime->dwHighDateTime = DWORD(t >> 32);
}

void GetLocalTime(LPSYSTEMTIME lpSystemTime) {
    if (!lpSystemTime) return;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    ::localtime_r(&now.tv_sec, &local);
    lpSystemTime->wYear = WORD(local.tm_year + 1900);
    lpSystemTime->wMonth = WORD(local.tm_mon + 1);
    lpSystemTime->wDayOfWeek = WORD(local.tm_wday);
    lpSystemTime->wDay = WORD(local.tm_mday);
    lpSystemTime->wHour = WORD(local.tm_hour);
    lpSystemTime->wMinute = WORD(local.tm_min);
    lpSystemTime->wSecond = WORD(local.tm_sec > 59 ? 59 : local.tm_sec);
    lpSystemTime->wMilliseconds = WORD(now.tv_nsec / 1000000);
}
