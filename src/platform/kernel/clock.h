// The platform's clock. Real time from the monotonic clock, or, in tests, a clock the test moves.
// Every timed service (GetTickCount, timeGetTime, Sleep, SetTimer, multimedia timers, the
// message loop's waits) reads this clock, so a test clock drives all of them consistently.
#pragma once
#include <cstdint>
#include <functional>

namespace platform::clock {

// A time of the wall clock (seconds and nanoseconds since 1970) as a file time counts it.
inline uint64_t fileTimeOf(int64_t seconds, int64_t nanoseconds) {
    return uint64_t(seconds + 11644473600LL) * 10000000u + uint64_t(nanoseconds / 100);
}

// Microseconds since the clock started (program start, or the moment the test clock was made).
uint64_t nowMicros();

// Blocks until nowMicros() >= deadline. With the test clock this moves the clock to the
// deadline at once (and wakes every thread waiting on an earlier deadline).
void sleepUntilMicros(uint64_t deadline);

// Whether the test clock runs (the testing library switches it on: testing/test_clock.h).
bool usingTestClock();

// Blocks until nowMicros() >= deadline without moving the test clock: a worker thread (a
// timer thread) waits here for a deadline that the test, or the UI thread's sleeps, reach.
// Returns early, with false, when cancelWaits() is called or stopWaiting() becomes true.
bool waitUntilMicros(uint64_t deadline, const std::function<bool()>& stopWaiting = {});
// Wakes every waitUntilMicros so that it looks at its stopWaiting again.
void cancelWaits();

// Microseconds on the classic system clock that GetTickCount and timeGetTime count: with the
// real clock the machine's uptime (so every run starts at a different value, as the program's
// random seed expects), with the test clock the same as nowMicros().
uint64_t systemMicros();

// The message queue and the drawing calls report here that the caller did something between
// two readings of GetTickCount. Two readings with nothing between them, within one tick, mean
// the caller spins waiting for the next tick: the second one sleeps until it comes.
void noteActivity();
// What runs before such a sleep: the display shows what was drawn meanwhile (user/display.cpp
// sets it, so that the clock needs nothing above it).
void beforeTickSleep(std::function<void()> run);

}  // namespace platform::clock
