// Multimedia timers: absolute deadlines, one-shot and periodic, and a kill that waits for a
// running callback.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/testing/testing.h"
#include "platform/win32.h"

namespace {

struct Firings {
    std::vector<uint64_t> at;
    int sleepOnCall = -1;  // this call sleeps 5 ms, as a slow callback would take
    bool killItself = false;
};

void CALLBACK record(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    auto* firings = reinterpret_cast<Firings*>(user);
    firings->at.push_back(platform::clock::nowMicros());
    if (int(firings->at.size()) == firings->sleepOnCall) Sleep(5);
    if (firings->killItself) {
        EXPECT_EQ(timeKillEvent(id), MMSYSERR_NOERROR);
    }
}

class Timers : public ::testing::Test {
protected:
    void SetUp() override { platform::testing::resetPlatform(); }
};

TEST_F(Timers, PeriodicKeepsItsDeadlinesAfterASlowCallback) {
    Firings firings;
    firings.sleepOnCall = 1;
    UINT id = timeSetEvent(2, 0, record, DWORD_PTR(&firings), TIME_PERIODIC);
    ASSERT_NE(id, 0u);
    platform::testing::advanceTimers(10'000);
    // The first call ran until 7 ms: the periods due at 4 and 6 ms follow at once, then 8, 10.
    EXPECT_EQ(firings.at, (std::vector<uint64_t>{2000, 7000, 7000, 8000, 10000}));
    EXPECT_EQ(timeKillEvent(id), MMSYSERR_NOERROR);
    EXPECT_EQ(timeKillEvent(id), MMSYSERR_INVALPARAM);
    platform::testing::advanceTimers(10'000);
    EXPECT_EQ(firings.at.size(), 5u);
}

TEST_F(Timers, OneShotFiresOnceAndACallbackMayKillItsOwnTimer) {
    Firings once, selfKilling;
    selfKilling.killItself = true;
    timeSetEvent(3, 0, record, DWORD_PTR(&once), TIME_ONESHOT);
    timeSetEvent(1, 0, record, DWORD_PTR(&selfKilling), TIME_PERIODIC);
    platform::testing::advanceTimers(20'000);
    EXPECT_EQ(once.at, std::vector<uint64_t>{3000});
    EXPECT_EQ(selfKilling.at, std::vector<uint64_t>{1000});
}

struct Skipper {
    std::vector<uint64_t> at;
    UINT skipOnFirst = 0;
};

void CALLBACK skipAfterFirst(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    auto* skipper = reinterpret_cast<Skipper*>(user);
    skipper->at.push_back(platform::clock::nowMicros());
    if (skipper->at.size() == 1) {
        EXPECT_EQ(timeSkipPeriods(id, skipper->skipOnFirst), MMSYSERR_NOERROR);
    }
}

// A timer told from its callback that nothing is due passes those periods over and then keeps
// its grid; one-shot and unknown timers refuse.
TEST_F(Timers, SkippedPeriodsKeepTheGrid) {
    Skipper skipper;
    skipper.skipOnFirst = 3;
    UINT id = timeSetEvent(2, 0, skipAfterFirst, DWORD_PTR(&skipper), TIME_PERIODIC);
    platform::testing::advanceTimers(14'000);
    EXPECT_EQ(skipper.at, (std::vector<uint64_t>{2000, 10000, 12000, 14000}));
    // From another thread too, and the next callback waits for it.
    EXPECT_EQ(timeSkipPeriods(id, 2), MMSYSERR_NOERROR);
    platform::testing::advanceTimers(6'000);
    EXPECT_EQ(skipper.at.back(), 20000u);
    EXPECT_EQ(skipper.at.size(), 5u);
    timeKillEvent(id);
    EXPECT_EQ(timeSkipPeriods(id, 1), MMSYSERR_INVALPARAM);
    Firings once;
    UINT oneShot = timeSetEvent(3, 0, record, DWORD_PTR(&once), TIME_ONESHOT);
    EXPECT_EQ(timeSkipPeriods(oneShot, 1), MMSYSERR_INVALPARAM);
    platform::testing::advanceTimers(5'000);
}

TEST_F(Timers, CapsPeriodsAndRefusedArguments) {
    TIMECAPS caps;
    ASSERT_EQ(timeGetDevCaps(&caps, sizeof caps), TIMERR_NOERROR);
    EXPECT_EQ(caps.wPeriodMin, 1u);
    EXPECT_EQ(timeBeginPeriod(1), TIMERR_NOERROR);
    EXPECT_EQ(platform::testing::timerPeriodsBegun(), 1);
    EXPECT_EQ(timeEndPeriod(1), TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(1), TIMERR_NOCANDO);
    EXPECT_EQ(timeBeginPeriod(0), TIMERR_NOCANDO);
    EXPECT_EQ(timeSetEvent(0, 0, record, 0, TIME_PERIODIC), 0u);
    EXPECT_EQ(timeSetEvent(1, 0, nullptr, 0, TIME_PERIODIC), 0u);
    EXPECT_EQ(timeKillEvent(0), MMSYSERR_INVALPARAM);
}

struct Slow {
    std::atomic<bool> entered{false};
    std::atomic<bool> finished{false};
};

void CALLBACK slowCallback(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    auto* slow = reinterpret_cast<Slow*>(user);
    if (slow->entered.exchange(true)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    slow->finished = true;
}

// What the sequencer relies on before it frees the song.
TEST_F(Timers, KillReturnsOnlyOnceTheRunningCallbackHasFinished) {
    platform::clock::useTestClock(false);
    Slow slow;
    UINT id = timeSetEvent(1, 0, slowCallback, DWORD_PTR(&slow), TIME_PERIODIC);
    while (!slow.entered) std::this_thread::yield();
    timeKillEvent(id);
    EXPECT_TRUE(slow.finished);
    platform::clock::useTestClock(true);
}

}  // namespace
