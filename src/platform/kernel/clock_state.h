// The clock's state: the real clock's start, and the test clock that only a test or a sleep on
// it moves. For clock.cpp and for the testing library, which switches the test clock on and
// moves it (testing/test_clock.h); the program only reads the clock (clock.h).
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform::clock {

using Steady = std::chrono::steady_clock;

struct State {
    // Taken on first use rather than at static initialisation, so a service that reads the clock
    // from its own static constructor still sees a sane start.
    Steady::time_point start = Steady::now();
    std::atomic<bool> test{false};
    std::atomic<uint64_t> testNow{0};
    std::mutex mutex;
    std::condition_variable changed;
    uint64_t generation = 0;  // bumped (under mutex) whenever waiters must look again
};

State& state();
// Sets the test clock to 'target' (never back with 'onlyForward') and wakes its waiters.
void moveTestClockTo(State& s, uint64_t target, bool onlyForward);

}  // namespace platform::clock
