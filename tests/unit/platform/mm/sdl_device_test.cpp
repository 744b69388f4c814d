// The mix through a real SDL audio device: the disk driver captures what would reach the
// speakers, and a machine without a usable driver still gets a device that keeps the pace.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/backend/sdl/sdl_audio.h"
#include "platform/testing/testing.h"
#include "wave_fixture.h"

using namespace audio_test;

namespace {

class SdlDevice : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::resetPlatform();
        capture = std::filesystem::temp_directory_path() / ("tw_audio_" + std::to_string(getpid()) + ".raw");
    }
    void TearDown() override {
        platform::sdl::closeAudioDevice();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
        std::filesystem::remove(capture);
        platform::testing::resetPlatform();
    }
    std::filesystem::path capture;
};

TEST_F(SdlDevice, DiskDriverCapturesTheEffect) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    auto tone = makeTone(8, 441, 4410, 0.5, kPi / 2);  // starts at its peak, never at zero
    // Started before the device opens: the sound begins in the first buffer the mix fills (SDL
    // may write a buffer or two of silence of its own while the device is being started).
    ASSERT_TRUE(PlaySoundA(reinterpret_cast<LPCSTR>(tone.data()), nullptr, SND_MEMORY | SND_ASYNC));

    ASSERT_EQ(platform::sdl::openAudioDevice(platform::mixer::kRate, platform::mixer::renderLane), platform::mixer::kRate);
    EXPECT_STREQ(platform::sdl::audioDriverName(), "disk");
    EXPECT_GT(platform::sdl::audioBufferFrames(), 0);
    const size_t bufferFrames = size_t(platform::sdl::audioBufferFrames());
    EXPECT_LE(bufferFrames, 512u) << "a sound must start within about 12 ms";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::filesystem::file_size(capture) < 4 * 30000 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    platform::sdl::closeAudioDevice();

    std::ifstream in(capture, std::ios::binary);
    std::vector<int16_t> stereo(2 * 30000);
    in.read(reinterpret_cast<char*>(stereo.data()), std::streamsize(stereo.size() * sizeof(int16_t)));
    ASSERT_EQ(in.gcount(), std::streamsize(stereo.size() * sizeof(int16_t)));
    std::vector<float> left(30000);
    for (size_t i = 0; i < left.size(); ++i) left[i] = stereo[2 * i] / 32767.0f;
    size_t start = 0;
    while (start < left.size() && left[start] == 0.0f) ++start;
    ASSERT_LT(start, 4096u) << "the sound did not come out";
    EXPECT_EQ(start % bufferFrames, 0u) << "the mix starts a sound at the head of a buffer";
    EXPECT_NEAR(double(soundEnd(left) - start), 8820.0, 8.0);
    EXPECT_NEAR(risingZeroCrossings(left, start, start + 8820), 88, 1);
    EXPECT_EQ(peak(left, start + 8900), 0.0f);
}

TEST_F(SdlDevice, FallsBackToTheDummyDriver) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::atomic<int> pulled{0};
    ASSERT_EQ(platform::sdl::openAudioDevice(44100, [&](platform::AudioLane lane, int16_t* frames, int count) {
                  pulled.fetch_add(count);
                  return platform::mixer::renderLane(lane, frames, count);
              }),
              44100);
    EXPECT_STREQ(platform::sdl::audioDriverName(), "dummy");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (pulled.load() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(pulled.load(), 0) << "the dummy device pulls the mix like a real one";
    platform::sdl::closeAudioDevice();
    EXPECT_EQ(platform::sdl::audioBufferFrames(), 0);
    EXPECT_STREQ(platform::sdl::audioDriverName(), "");
}

}  // namespace
