// The program's effects, found in the executable's resources and heard through the mix.
#include <gtest/gtest.h>

#include "state/ProgramState.h"
#include "music/Waves.h"
#include "platform/testing/testing.h"
#include "wave_fixture.h"

using namespace audio_test;
using platform::testing::SoundRecord;

namespace {

class Waves : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::resetPlatform();
        ResetProgramState();
        ASSERT_EQ(LoadWaves(GetModuleHandleA(nullptr)), 1);
    }
    void TearDown() override { platform::testing::resetPlatform(); }
};

// Frames the effect lasts in the mix, from its canonical header (what the artist's files use).
size_t mixFrames(const void* image) {
    const auto* b = static_cast<const unsigned char*>(image);
    const uint32_t dataBytes = uint32_t(b[40]) | uint32_t(b[41]) << 8 | uint32_t(b[42]) << 16 | uint32_t(b[43]) << 24;
    const unsigned bytesPerSample = b[34] / 8u;
    return size_t(dataBytes / bytesPerSample) * platform::mixer::kRate / kSourceRate;
}

TEST_F(Waves, EveryEffectLoadsAndPlaysForItsWholeLength) {
    EXPECT_EQ(lpWave[0], nullptr);
    for (int id = 1; id <= NUM_WAVES; ++id) {
        SCOPED_TRACE("effect " + std::to_string(id));
        ASSERT_NE(lpWave[id], nullptr);
        ASSERT_NE(hWaveRes[id], nullptr);
        ASSERT_TRUE(PlayWave(id));
        std::vector<float> mix = hear(30000);
        const size_t frames = mixFrames(lpWave[id]);
        EXPECT_GT(peak(mix), 0.05f);
        EXPECT_GT(peak(mix, frames * 4 / 5, frames), 0.0f) << "sounds to its end";
        EXPECT_EQ(peak(mix, frames), 0.0f) << "and no longer";
    }
    const auto& r = platform::testing::sounds();
    ASSERT_EQ(r.size(), size_t(NUM_WAVES));
    for (int id = 1; id <= NUM_WAVES; ++id) {
        EXPECT_EQ(r[id - 1].kind, SoundRecord::Kind::Play);
        EXPECT_EQ(r[id - 1].image, lpWave[id]);
    }
}

// The long-fill and long-clear sounds repeat as one continuous sound until stopped: no seam
// steps further than the sound itself does within one repeat.
TEST_F(Waves, LoopsRunOnUntilStopped) {
    for (int id : {SND_LONG_FILL, SND_LONG_CLEAR}) {
        SCOPED_TRACE("effect " + std::to_string(id));
        const size_t period = mixFrames(lpWave[id]);
        ASSERT_GT(period, 1000u);
        ASSERT_TRUE(LoopWave(id));
        std::vector<float> mix = hear(44100);  // a second: some twenty repeats
        const float ownStep = largestStep(mix, 0, period);
        for (size_t seam = period; seam + 8 < mix.size(); seam += period)
            ASSERT_LE(largestStep(mix, seam - 8, seam + 8), ownStep * 1.1f) << "seam at " << seam;
        EXPECT_GT(peak(mix, mix.size() - period), 0.05f) << "still sounding after a second";
        ASSERT_TRUE(StopWave());
        EXPECT_EQ(peak(hear(2000), 200), 0.0f);
    }
}

// An id with no image stops the effect that plays, as PlaySoundA with no sound does.
TEST_F(Waves, MissingEffectStopsWhatPlays) {
    lpWave[7] = nullptr;
    for (int id : {7, 0, NUM_WAVES + 1, -3}) {
        SCOPED_TRACE("id " + std::to_string(id));
        ASSERT_TRUE(LoopWave(SND_LONG_FILL));
        ASSERT_GT(peak(hear(3000)), 0.05f);
        PlayWave(id);
        EXPECT_EQ(platform::testing::sounds().back().kind, SoundRecord::Kind::Stop);
        EXPECT_EQ(peak(hear(2000), 200), 0.0f);
    }
}

}  // namespace
