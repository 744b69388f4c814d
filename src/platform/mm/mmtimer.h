// The multimedia timer service beyond timeSetEvent and timeKillEvent. (The testing library
// drives the timer thread on the test clock through mm/timer_service.h.)
#pragma once
#include <cstdint>

namespace platform::mmtimer {

// Every timer killed; returns once no callback runs.
void killAll();

}  // namespace platform::mmtimer
