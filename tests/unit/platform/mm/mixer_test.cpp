// The mix itself: sources summed, the limiter, and removal while the audio thread pulls.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/testing/testing.h"
#include "wave_fixture.h"

using namespace audio_test;
namespace mixer = platform::mixer;

namespace {

mixer::Source constant(float left, float right) {
    return [=](float* stereo, int frames) {
        for (int i = 0; i < frames; ++i) {
            stereo[2 * i] += left;
            stereo[2 * i + 1] += right;
        }
    };
}

std::vector<int16_t> renderStereo(int frames) {
    std::vector<int16_t> out(size_t(frames) * 2, 12345);
    mixer::render(out.data(), frames);
    return out;
}

class Mixer : public ::testing::Test {
protected:
    void SetUp() override { platform::testing::resetPlatform(); }
    void TearDown() override {
        for (int id : ids) mixer::removeSource(id);
    }
    int add(mixer::Source s) {
        ids.push_back(mixer::addSource(std::move(s)));
        return ids.back();
    }
    std::vector<int> ids;
};

TEST_F(Mixer, NoSourcesRenderSilence) {
    for (int16_t v : renderStereo(3000)) ASSERT_EQ(v, 0);  // longer than one internal pass
}

// Quiet sums pass unchanged; loud ones bend below full scale and never wrap around.
TEST_F(Mixer, SumsSourcesAndLimitsTheLoudest) {
    struct Case {
        float a, b;
        int16_t low, high;  // expected range of the left channel
    };
    const Case cases[] = {
        {0.25f, 0.25f, 16383, 16384},   // 0.5: untouched
        {-0.3f, -0.2f, -16384, -16383},
        {0.5f, 0.45f, 26500, 32766},    // 0.95: squeezed, still below full scale
        {2.0f, 2.0f, 32000, 32767},     // far over: at the top, not wrapped negative
        {-3.0f, -1.0f, -32768, -32000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " + " << c.b);
        int a = mixer::addSource(constant(c.a, 0.1f)), b = mixer::addSource(constant(c.b, 0.0f));
        std::vector<int16_t> out = renderStereo(700);
        mixer::removeSource(a);
        mixer::removeSource(b);
        for (int i = 0; i < 700; ++i) {
            ASSERT_GE(out[2 * i], c.low);
            ASSERT_LE(out[2 * i], c.high);
            ASSERT_NEAR(out[2 * i + 1], 3277, 1);
        }
    }
    // Louder in means louder out, right up to the top.
    int16_t previous = 0;
    for (float level = 0.7f; level < 3.0f; level += 0.05f) {
        int id = mixer::addSource(constant(level, 0));
        int16_t now = renderStereo(1)[0];
        mixer::removeSource(id);
        EXPECT_GE(now, previous) << level;
        previous = now;
    }
}

// removeSource returns only when the source can no longer run, even with a device pulling on
// another thread at that moment.
TEST_F(Mixer, RemovedSourceIsNeverCalledAgain) {
    std::atomic<bool> running{true};
    std::thread device([&] {
        std::vector<int16_t> buffer(2 * 64);
        while (running.load()) mixer::render(buffer.data(), 64);
    });
    for (int round = 0; round < 300; ++round) {
        std::atomic<bool> removed{false};
        std::atomic<int> callsAfterRemoval{0};
        std::atomic<int> calls{0};
        int id = mixer::addSource([&](float*, int) {
            calls.fetch_add(1);
            if (removed.load()) callsAfterRemoval.fetch_add(1);
        });
        ASSERT_NE(id, 0);
        while (round % 3 == 0 && calls.load() == 0) std::this_thread::yield();
        mixer::removeSource(id);
        removed.store(true);
        std::this_thread::yield();
        ASSERT_EQ(callsAfterRemoval.load(), 0) << "round " << round;
    }
    running.store(false);
    device.join();
}

TEST_F(Mixer, SourceIdsStayValidAcrossReuse) {
    int first = add(constant(0.1f, 0.1f));
    mixer::removeSource(first);
    int second = add(constant(0.2f, 0.2f));
    mixer::removeSource(first);  // stale: must not remove the source now in that slot
    EXPECT_NEAR(renderStereo(1)[0], 6553, 1);
    mixer::removeSource(second);
    EXPECT_EQ(renderStereo(1)[0], 0);
}

}  // namespace
