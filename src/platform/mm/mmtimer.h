// The multimedia timer service beyond timeSetEvent and timeKillEvent: what a driver of the
// test clock and a reader of the timer thread's work need.
#pragma once
#include <cstdint>

namespace platform::mmtimer {

// On the test clock: moves it on by 'us', stopping at each deadline on the way, and returns
// once every callback due by then has run on the timer thread.
void advance(uint64_t us);
// timeBeginPeriod calls not yet matched by a timeEndPeriod.
int periodsBegun();
// Callbacks run since the program started: the timer thread's wake-ups.
uint64_t callbacksRun();
// Every timer killed; returns once no callback runs.
void killAll();

}  // namespace platform::mmtimer
