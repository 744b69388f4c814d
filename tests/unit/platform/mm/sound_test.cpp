// PlaySoundA heard through the mix: formats and pitch, the one voice, loops, stop, refusals.
#include <gtest/gtest.h>

#include "platform/kernel/clock.h"
#include "platform/mm/sound_voice.h"
#include "platform/testing/testing.h"
#include "wave_fixture.h"

using namespace audio_test;
using platform::testing::SoundRecord;

namespace {

LPCSTR image(const std::vector<unsigned char>& w) { return reinterpret_cast<LPCSTR>(w.data()); }

constexpr DWORD kPlay = SND_MEMORY | SND_ASYNC;
constexpr DWORD kLoop = SND_MEMORY | SND_ASYNC | SND_LOOP;
constexpr int kFade = platform::sound::EffectVoice::kFadeFrames;

class Sound : public ::testing::Test {
protected:
    void SetUp() override { platform::testing::resetPlatform(); }
    void TearDown() override { platform::testing::resetPlatform(); }
};

TEST_F(Sound, NothingPlayingIsSilence) {
    EXPECT_EQ(peak(hear(2048)), 0.0f);
    EXPECT_TRUE(PlaySoundA(nullptr, nullptr, 0));  // stopping nothing is fine
    EXPECT_EQ(peak(hear(2048)), 0.0f);
}

struct FormatCase {
    int bits;
    double hz;
    int sourceSamples;
};

class SoundFormat : public Sound, public ::testing::WithParamInterface<FormatCase> {};

// 22050 Hz in, 44100 Hz out: the pitch stays and the sound lasts as long as it was recorded.
TEST_P(SoundFormat, KeepsPitchAndLength) {
    const FormatCase c = GetParam();
    auto w = makeTone(c.bits, c.hz, c.sourceSamples);
    ASSERT_TRUE(PlaySoundA(image(w), nullptr, kPlay));
    std::vector<float> mix = hear(c.sourceSamples * 2 + 4000);

    const size_t expectedFrames = size_t(c.sourceSamples) * 2;
    EXPECT_NEAR(double(soundEnd(mix)), double(expectedFrames), 8.0);
    EXPECT_NEAR(peak(mix), 0.5, 0.03);
    // Rising zero crossings over the middle of the sound give the frequency in the mix.
    const size_t from = 1000, to = expectedFrames - 1000;
    double measuredHz = risingZeroCrossings(mix, from, to) * double(platform::mixer::kRate) / double(to - from);
    EXPECT_NEAR(measuredHz, c.hz, c.hz * 0.02 + 2);
    EXPECT_EQ(peak(mix, expectedFrames + 64), 0.0f) << "a sound played once must end";
}

INSTANTIATE_TEST_SUITE_P(Formats, SoundFormat,
                         ::testing::Values(FormatCase{8, 441, 22050 / 5}, FormatCase{16, 441, 22050 / 5},
                                           FormatCase{8, 1000, 9000}, FormatCase{16, 3000, 9000}),
                         [](const auto& info) {
                             return std::to_string(info.param.bits) + "bit_" +
                                    std::to_string(int(info.param.hz)) + "Hz";
                         });

TEST_F(Sound, BothChannelsCarryTheEffect) {
    auto w = makeTone(16, 441, 2000);
    ASSERT_TRUE(PlaySoundA(image(w), nullptr, kPlay));
    std::vector<int16_t> stereo(2 * 2000);
    platform::mixer::render(stereo.data(), 2000);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(stereo[2 * i], stereo[2 * i + 1]) << "frame " << i;
    EXPECT_GT(peak(std::vector<float>{stereo[400] / 32767.0f, stereo[410] / 32767.0f}), 0.1f);
}

// A new sound replaces the one sounding: after a fade of a few ms only the new one is heard,
// from its beginning, and the cut itself makes no click.
TEST_F(Sound, NewSoundCutsTheOldOneOff) {
    auto first = makeTone(16, 441, 22050, 0.5, kPi / 2);  // at its peak when cut
    auto second = makeTone(8, 882, 8000, 0.4);

    ASSERT_TRUE(PlaySoundA(image(second), nullptr, kPlay));
    std::vector<float> alone = hear(18000);
    platform::testing::resetPlatform();

    for (DWORD firstFlags : {kPlay, kLoop}) {
        SCOPED_TRACE(firstFlags == kLoop ? "cutting a loop" : "cutting a sound");
        ASSERT_TRUE(PlaySoundA(image(first), nullptr, firstFlags));
        std::vector<float> before = hear(1050);  // 441 Hz at 44.1 kHz: 1050 frames end on a peak
        ASSERT_GT(std::fabs(before.back()), 0.45f);
        ASSERT_TRUE(PlaySoundA(image(second), nullptr, kPlay));
        std::vector<float> after = hear(18000);

        for (size_t i = kFade; i < after.size(); ++i) ASSERT_NEAR(after[i], alone[i], 1e-4) << "frame " << i;
        std::vector<float> seam{before.back()};
        seam.insert(seam.end(), after.begin(), after.begin() + kFade);
        EXPECT_LT(largestStep(seam, 0, seam.size()), 0.12f) << "the cut clicks";
        EXPECT_EQ(peak(after, 16100), 0.0f);  // the old one does not come back after the new one ends
        platform::testing::resetPlatform();
    }
}

// One period of a cosine, which starts and ends at full level: any gap, repeat or resampling
// edge at the seam would show as a step or a change in the period.
TEST_F(Sound, LoopRepeatsWithoutASeam) {
    for (int bits : {8, 16}) {
        SCOPED_TRACE(std::to_string(bits) + " bits");
        platform::testing::resetPlatform();
        const int periods = 22, samplesPerPeriod = 50;  // 441 Hz, 1100 samples, 49.9 ms
        auto w = makeWave(bits, periods * samplesPerPeriod,
                          [&](int i) { return 0.5 * std::cos(2 * kPi * i / samplesPerPeriod); });
        ASSERT_TRUE(PlaySoundA(image(w), nullptr, kLoop));
        const size_t loopFrames = size_t(periods * samplesPerPeriod) * 2;
        std::vector<float> mix = hear(int(loopFrames * 5));

        for (size_t i = 0; i + loopFrames < mix.size(); ++i)
            ASSERT_NEAR(mix[i + loopFrames], mix[i], 1e-4) << "frame " << i << " differs one loop later";
        const float ownStep = largestStep(mix, 100, loopFrames - 100);
        for (size_t seam = loopFrames; seam < mix.size(); seam += loopFrames)
            EXPECT_LE(largestStep(mix, seam - 8, seam + 8), ownStep * 1.1f) << "seam at " << seam;
        EXPECT_GT(peak(mix, mix.size() - 200), 0.45f) << "still looping";
        EXPECT_EQ(risingZeroCrossings(mix, 0, mix.size()), periods * 5);
    }
}

TEST_F(Sound, StopSilencesALoop) {
    auto w = makeTone(16, 441, 1100);
    ASSERT_TRUE(PlaySoundA(image(w), nullptr, kLoop));
    ASSERT_GT(peak(hear(4000)), 0.45f);
    EXPECT_TRUE(PlaySoundA(nullptr, nullptr, 0));
    std::vector<float> after = hear(4000);
    EXPECT_EQ(peak(after, kFade), 0.0f);
    EXPECT_LT(largestStep(after, 0, kFade), 0.05f);
}

// Each image is broken in one way; none may play, each fails, and each cuts off what played.
TEST_F(Sound, MalformedImagesAreRefused) {
    auto good = makeTone(16, 441, 2000);
    auto broken = [&](auto edit) {
        auto w = good;
        edit(w);
        return w;
    };
    struct Case {
        const char* what;
        std::vector<unsigned char> image;
    };
    std::vector<Case> cases = {
        {"not RIFF", broken([](auto& w) { w[0] = 'X'; })},
        {"not WAVE", broken([](auto& w) { w[8] = 'X'; })},
        {"no fmt chunk", broken([](auto& w) { setTag(w, 12, "junk"); })},
        {"no data chunk", broken([](auto& w) { setTag(w, 36, "junk"); })},
        {"no channels", broken([](auto& w) { w[22] = 0; })},
        {"no sample rate", broken([](auto& w) { set32(w, 24, 0); })},
        {"12-bit samples", broken([](auto& w) { w[34] = 12; })},
        {"unknown encoding", broken([](auto& w) { w[20] = 0x34; w[21] = 0x12; })},
        {"RIFF length beyond reason", broken([](auto& w) { set32(w, 4, 0xFFFFFFF0u); })},
        {"header only", std::vector<unsigned char>{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(PlaySoundA(image(good), nullptr, kLoop));
        ASSERT_GT(peak(hear(1000)), 0.4f);
        EXPECT_FALSE(PlaySoundA(image(c.image), nullptr, kPlay));
        EXPECT_FALSE(PlaySoundA(image(c.image), nullptr, kPlay)) << "refused again when known";
        EXPECT_EQ(peak(hear(2000), kFade), 0.0f);
    }
}

TEST_F(Sound, EveryCallIsRecorded) {
    auto a = makeTone(8, 441, 500), b = makeTone(16, 441, 500);
    PlaySoundA(image(a), nullptr, kPlay);
    platform::clock::advanceMicros(1500);
    PlaySoundA(image(b), nullptr, kLoop);
    platform::clock::advanceMicros(2500);
    PlaySoundA(nullptr, nullptr, 0);

    const auto& r = platform::testing::sounds();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].kind, SoundRecord::Kind::Play);
    EXPECT_EQ(r[0].image, a.data());
    EXPECT_EQ(r[1].kind, SoundRecord::Kind::Loop);
    EXPECT_EQ(r[1].image, b.data());
    EXPECT_EQ(r[2].kind, SoundRecord::Kind::Stop);
    EXPECT_EQ(r[2].image, nullptr);
    EXPECT_EQ(r[1].atMicros - r[0].atMicros, 1500u);
    EXPECT_EQ(r[2].atMicros - r[1].atMicros, 2500u);

    platform::testing::clearSounds();
    EXPECT_TRUE(platform::testing::sounds().empty());
}

// Without SND_ASYNC the call returns once the sound has played; sounds named by file or alias
// are not something this program has, and are refused.
TEST_F(Sound, SynchronousPlayWaitsAndNamesAreRefused) {
    auto w = makeTone(16, 441, 2205);  // 100 ms
    const uint64_t before = platform::clock::nowMicros();
    EXPECT_TRUE(PlaySoundA(image(w), nullptr, SND_MEMORY));
    EXPECT_NEAR(double(platform::clock::nowMicros() - before), 100000.0, 100.0);

    const uint64_t again = platform::clock::nowMicros();
    EXPECT_TRUE(PlaySoundA(image(w), nullptr, kPlay));
    EXPECT_EQ(platform::clock::nowMicros(), again) << "asynchronous play returns at once";

    EXPECT_FALSE(PlaySoundA("SystemAsterisk", nullptr, SND_ASYNC));
    EXPECT_FALSE(PlaySoundA("chime.wav", nullptr, SND_ASYNC | SND_NODEFAULT));
    EXPECT_EQ(peak(hear(2000), kFade), 0.0f);
}

TEST_F(Sound, ResetStopsTheVoiceAndForgetsTheRecord) {
    auto w = makeTone(16, 441, 1100);
    PlaySoundA(image(w), nullptr, kLoop);
    ASSERT_GT(peak(hear(500)), 0.4f);
    platform::testing::resetPlatform();
    EXPECT_TRUE(platform::testing::sounds().empty());
    EXPECT_EQ(peak(hear(4000)), 0.0f);
}

// A buffer reused for another sound at the same address plays the new sound, not a stale copy.
TEST_F(Sound, ImageRewrittenInPlacePlaysAfresh) {
    auto w = makeTone(16, 441, 4000);
    ASSERT_TRUE(PlaySoundA(image(w), nullptr, kPlay));
    hear(100);
    auto other = makeTone(8, 1000, 4000);  // other format and header at the same address
    ASSERT_LE(other.size(), w.size());
    std::copy(other.begin(), other.end(), w.begin());
    ASSERT_TRUE(PlaySoundA(image(w), nullptr, kPlay));
    std::vector<float> mix = hear(8000);
    double hz = risingZeroCrossings(mix, 1000, 7000) * 44100.0 / 6000.0;
    EXPECT_NEAR(hz, 1000, 30);
}

}  // namespace
