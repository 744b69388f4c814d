// The test clock, which only a test or a sleep on it moves, and the multimedia timers on it.
// Every timed service reads the one clock (kernel/clock.h), so this drives them all at once.
#pragma once
#include <cstdint>

namespace platform::clock {

// useTestClock(true) freezes time at 0 (resetPlatform does it); false goes back to real time.
void useTestClock(bool on);
// Moves the test clock on by 'us', without stopping at the timers' deadlines on the way.
void advanceMicros(uint64_t us);

}  // namespace platform::clock
