// The platform's clock. Real time from the monotonic clock, or, in tests, a clock the test moves.
// Every timed service (GetTickCount, timeGetTime, Sleep, SetTimer, multimedia timers, the
// message loop's waits) reads this clock, so a test clock drives all of them consistently.
#pragma once
#include <cstdint>

namespace platform::clock {

// Microseconds since the clock started (program start, or the moment the test clock was made).
uint64_t nowMicros();

// Blocks until nowMicros() >= deadline. With the test clock this moves the clock to the
// deadline at once (and wakes every thread waiting on an earlier deadline).
void sleepUntilMicros(uint64_t deadline);

// Test clock control. useTestClock(true) freezes time at 0; advanceMicros moves it on.
void useTestClock(bool on);
bool usingTestClock();
void advanceMicros(uint64_t us);

}  // namespace platform::clock
