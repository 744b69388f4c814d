// Multimedia timers: every timer runs its callback on one timer thread, at absolute deadlines on
// platform::clock, so a periodic timer keeps its rate however late one callback was. Missed
// periods are caught up one after another, except after a long stall (a suspended machine),
// where the timer starts counting again from now.
//
// timeKillEvent returns only once no callback of that timer is running (unless the callback
// kills its own timer), so a caller may free what the callback uses as soon as it returns.
#include "platform/kernel/clock.h"
#include "platform/kernel/service_reset.h"
#include "platform/mm/mmtimer.h"
#include "platform/mm/timer_service.h"
#include "platform/win32.h"

namespace platform::mmtimer {

TimerService& service() {
    static TimerService* timers = new TimerService;
    return *timers;
}

namespace {
const ServiceReset resetTimers([] { service().killAll(); });
}  // namespace

void killAll() { service().killAll(); }

}  // namespace platform::mmtimer

MMRESULT timeGetDevCaps(LPTIMECAPS ptc, UINT cbtc) {
    if (ptc == nullptr || cbtc < sizeof(TIMECAPS)) return TIMERR_NOCANDO;
    ptc->wPeriodMin = 1;
    ptc->wPeriodMax = 1000000;
    return TIMERR_NOERROR;
}

// Linux timers are already fine-grained: the period only has to be counted, so that a missing
// timeEndPeriod shows in the tests.
MMRESULT timeBeginPeriod(UINT uPeriod) {
    if (uPeriod == 0) return TIMERR_NOCANDO;
    platform::mmtimer::service().beginPeriod();
    return TIMERR_NOERROR;
}

MMRESULT timeEndPeriod(UINT uPeriod) {
    if (uPeriod == 0 || !platform::mmtimer::service().endPeriod()) return TIMERR_NOCANDO;
    return TIMERR_NOERROR;
}

MMRESULT timeSetEvent(UINT uDelay, UINT uResolution, LPTIMECALLBACK fptc, DWORD_PTR dwUser, UINT fuEvent) {
    if (fptc == nullptr || uDelay == 0 || uDelay > 1000000) return 0;
    return platform::mmtimer::service().set(uDelay, fptc, dwUser, (fuEvent & TIME_PERIODIC) != 0);
}

MMRESULT timeSkipPeriods(UINT uTimerID, UINT uPeriods) {
    return platform::mmtimer::service().skip(uTimerID, uPeriods) ? MMSYSERR_NOERROR : MMSYSERR_INVALPARAM;
}

MMRESULT timeKillEvent(UINT uTimerID) {
    return platform::mmtimer::service().kill(uTimerID) ? MMSYSERR_NOERROR : MMSYSERR_INVALPARAM;
}
