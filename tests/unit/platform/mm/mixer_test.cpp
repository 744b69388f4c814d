// The mix itself: sources summed, the limiter, and removal while the audio thread pulls.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <tuple>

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
        return true;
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

// The program's volume is the level of the whole mix, effects and music alike; the louder
// channel of the classic two counts, and the next test starts at full level again.
TEST_F(Mixer, TheVolumeScalesEveryLane) {
    add(constant(0.5f, 0.5f));
    ids.push_back(mixer::addSource(constant(0.25f, 0.25f), platform::AudioLane::Music));
    const struct {
        DWORD volume;
        int16_t left;
    } cases[] = {{0xFFFFFFFF, 24575}, {0x80008000, 12288}, {0x00008000, 12288}, {0x80000000, 12288}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        ASSERT_EQ(waveOutSetVolume(nullptr, c.volume), MMSYSERR_NOERROR);
        EXPECT_NEAR(renderStereo(64)[0], c.left, 2);
    }
    EXPECT_EQ(waveOutSetVolume(reinterpret_cast<HWAVEOUT>(1), 0xFFFF), MMSYSERR_INVALHANDLE);
    platform::testing::resetPlatform();
    EXPECT_FLOAT_EQ(mixer::currentVolume(), 1.0f);
}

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
            return true;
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

// Pulls as the device's thread would, 512 frames a pass, until 'frames' are done or the device
// is gone; returns the loudest sample heard.
int16_t pullDevice(int frames) {
    std::vector<int16_t> buffer(2 * 512);
    int16_t loudest = 0;
    for (int done = 0; done < frames; done += 512) {
        if (!platform::testing::pullAudio(buffer.data(), 512)) break;
        for (int16_t v : buffer) loudest = std::max<int16_t>(loudest, int16_t(std::abs(v)));
    }
    return loudest;
}

bool waitForClosed() {
    for (int i = 0; i < 2000 && mixer::deviceIsOpen(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return !mixer::deviceIsOpen();
}

// A silent program has no audio thread: the device closes once nothing has sounded for a
// while, stays open while a loop sounds, and the next sound opens it again and is heard.
TEST_F(Mixer, DeviceClosesWhileNothingSoundsAndOpensForTheNextSound) {
    platform::testing::useFakeAudioDevice();
    auto blip = makeTone(16, 440, kSourceRate / 10);  // 100 ms
    auto loop = makeTone(16, 880, kSourceRate / 20);
    PlaySoundA(reinterpret_cast<LPCSTR>(blip.data()), nullptr, SND_MEMORY | SND_ASYNC);
    ASSERT_TRUE(mixer::deviceIsOpen());
    EXPECT_EQ(platform::testing::audioDeviceOpens(), 1);
    EXPECT_GT(pullDevice(mixer::kRate / 10), 8000);
    // Not closed before the hold is over.
    pullDevice(mixer::kQuietFrames - mixer::kRate / 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(mixer::deviceIsOpen());
    pullDevice(mixer::kRate);
    EXPECT_TRUE(waitForClosed());

    PlaySoundA(reinterpret_cast<LPCSTR>(loop.data()), nullptr, SND_MEMORY | SND_ASYNC | SND_LOOP);
    EXPECT_TRUE(mixer::deviceIsOpen());
    EXPECT_EQ(platform::testing::audioDeviceOpens(), 2);
    EXPECT_GT(pullDevice(3 * mixer::kQuietFrames), 8000);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(mixer::deviceIsOpen());
    PlaySoundA(nullptr, nullptr, 0);
    pullDevice(mixer::kQuietFrames + mixer::kRate / 10);
    EXPECT_TRUE(waitForClosed());
    EXPECT_EQ(platform::testing::audioDeviceOpens(), 2);
}

// A device with a stream for each lane hears each lane alone. The effects' pull says quiet once
// they have been silent for their hold, while the music plays on and is never called quiet; the
// next sound asks the device to resume the effects' stream and is heard there, and the device is
// never closed for the quiet.
TEST_F(Mixer, EachLaneIsPulledAloneAndAQuietLaneIsPausedUntilItsNextSound) {
    platform::testing::useFakeAudioDevice();
    using platform::AudioLane;
    auto blip = makeTone(16, 440, kSourceRate / 10);  // 100 ms
    ids.push_back(mixer::addSource(constant(0.25f, 0.25f), platform::AudioLane::Music));
    PlaySoundA(reinterpret_cast<LPCSTR>(blip.data()), nullptr, SND_MEMORY | SND_ASYNC);
    ASSERT_TRUE(mixer::deviceIsOpen());

    std::vector<int16_t> block(2 * 512);
    auto pull = [&](AudioLane lane, int frames) {
        int answer = -1;
        int16_t lo = 32767, hi = -32768;
        for (int done = 0; done < frames; done += 512) {
            answer = platform::testing::pullAudioLane(lane, block.data(), 512);
            for (int16_t v : block) lo = std::min(lo, v), hi = std::max(hi, v);
        }
        return std::tuple{answer, lo, hi};
    };
    auto [musicAnswer, musicLow, musicHigh] = pull(AudioLane::Music, 2048);
    EXPECT_EQ(musicAnswer, 1);
    EXPECT_EQ(musicLow, 8192) << "the music lane holds the music alone";
    EXPECT_EQ(musicHigh, 8192);
    auto [effectsAnswer, effectsLow, effectsHigh] = pull(AudioLane::Effects, 2048);
    EXPECT_EQ(effectsAnswer, 1);
    EXPECT_GT(effectsHigh, 8000) << "the effects lane holds the sound, without the music";
    EXPECT_LT(effectsLow, -8000);

    // The rest of the blip (100 ms), then silence up to well before the hold ends: still not
    // quiet; then past it.
    EXPECT_EQ(std::get<0>(pull(AudioLane::Effects, mixer::kEffectsHoldFrames - 4096)), 1);
    EXPECT_EQ(std::get<0>(pull(AudioLane::Effects, 8192)), 0) << "quiet for the hold: the stream may pause";
    EXPECT_EQ(std::get<0>(pull(AudioLane::Effects, 512)), 0);
    EXPECT_EQ(std::get<0>(pull(AudioLane::Music, 3 * mixer::kMusicHoldFrames)), 1);

    const int resumed = platform::testing::audioResumes(AudioLane::Effects);
    PlaySoundA(reinterpret_cast<LPCSTR>(blip.data()), nullptr, SND_MEMORY | SND_ASYNC);
    EXPECT_EQ(platform::testing::audioResumes(AudioLane::Effects), resumed + 1);
    EXPECT_EQ(platform::testing::audioResumes(AudioLane::Music), 0);
    auto [again, againLow, againHigh] = pull(AudioLane::Effects, 2048);
    EXPECT_EQ(again, 1);
    EXPECT_GT(againHigh, 8000) << "the next sound is heard on the resumed stream";
    EXPECT_TRUE(mixer::deviceIsOpen());
    EXPECT_EQ(platform::testing::audioDeviceOpens(), 1);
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
