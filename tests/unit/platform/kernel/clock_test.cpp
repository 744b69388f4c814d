// The tick counters on the test clock: their classic 1/64 s steps, and the sleeping that keeps a
// tick-polling loop from spinning (and lets it finish at all on a frozen test clock).
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "platform/kernel/clock.h"
#include "platform/testing/test_clock.h"
#include "platform/win32.h"

namespace clk = platform::clock;

namespace {

class TestClock : public ::testing::Test {
protected:
    void SetUp() override { clk::useTestClock(true); }
    void TearDown() override { clk::useTestClock(false); }

    static void goToMillis(uint64_t ms) {
        clk::advanceMicros(ms * 1000 - clk::nowMicros());
        clk::noteActivity();
    }
};

TEST_F(TestClock, TickCountAdvancesInSixtyFourthsOfASecond) {
    struct Case {
        uint64_t ms;
        DWORD ticks;
    };
    const Case cases[] = {{0, 0}, {15, 0}, {16, 15}, {31, 15}, {32, 31}, {999, 984}, {1000, 1000}, {1016, 1015}};
    for (const Case& c : cases) {
        goToMillis(c.ms);
        EXPECT_EQ(GetTickCount(), c.ticks) << "at " << c.ms << " ms";
        EXPECT_EQ(timeGetTime(), DWORD(c.ms));
    }

    // Over two seconds: 128 distinct readings, 15 or 16 ms apart.
    clk::useTestClock(true);
    std::set<DWORD> seen;
    for (uint64_t ms = 0; ms < 2000; ++ms) {
        goToMillis(ms);
        seen.insert(GetTickCount());
    }
    ASSERT_EQ(seen.size(), 128u);
    DWORD previous = 0;
    for (DWORD value : seen) {
        if (value != 0) {
            EXPECT_TRUE(value - previous == 15 || value - previous == 16) << value;
        }
        previous = value;
    }
}

TEST_F(TestClock, BackToBackReadingsSleepToTheNextTick) {
    goToMillis(20);
    EXPECT_EQ(GetTickCount(), 15u);
    // Something happened in between: answered at once, the clock stays.
    clk::noteActivity();
    EXPECT_EQ(GetTickCount(), 15u);
    EXPECT_EQ(clk::nowMicros(), 20000u);
    // Nothing in between: the reading waits for tick 2, which starts at 32 ms.
    EXPECT_EQ(GetTickCount(), 31u);
    EXPECT_EQ(clk::nowMicros(), 32000u);
}

TEST_F(TestClock, TickPollingLoopsFinishOnTheTestClock) {
    goToMillis(100);
    // The animations' frame wait.
    const DWORD last = GetTickCount();
    DWORD now = GetTickCount();
    while (now - last < 1) now = GetTickCount();
    EXPECT_EQ(now, 109u);  // tick 7 starts at 110 ms: 7 * 1000 / 64 = 109

    // The button hold: at least 125 ms of ticks, and not a tick more than needed.
    const DWORD t0 = GetTickCount();
    while (GetTickCount() < t0 + 125) {
    }
    EXPECT_GE(timeGetTime() - t0, 125u);
    EXPECT_LE(timeGetTime() - t0, 125u + 16u);
}

TEST_F(TestClock, SleepMovesTheClockAndWakesWaitingThreads) {
    std::atomic<bool> reached{false};
    std::thread waiter([&] { reached = clk::waitUntilMicros(5000); });
    Sleep(5);
    waiter.join();
    EXPECT_TRUE(reached);
    EXPECT_EQ(clk::nowMicros(), 5000u);

    // A wait for a deadline nobody reaches ends when it is told to stop.
    std::atomic<bool> stop{false};
    std::atomic<int> result{-1};
    std::thread stopped([&] { result = clk::waitUntilMicros(1'000'000'000, [&] { return stop.load(); }); });
    stop = true;
    clk::cancelWaits();
    stopped.join();
    EXPECT_EQ(result, 0);
}

TEST(RealClock, SleepSleepsAndTicksMove) {
    clk::useTestClock(false);
    const uint64_t before = clk::nowMicros();
    const DWORD ticksBefore = GetTickCount();
    Sleep(40);
    EXPECT_GE(clk::nowMicros() - before, 40000u);
    EXPECT_GE(GetTickCount() - ticksBefore, 31u);
}

}  // namespace
