// MIDI output as the platform offers it: handles, the mapper, and what the software
// synthesizer makes of each kind of message, heard through the mixer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/mm/mixer.h"
#include "platform/testing/testing.h"
#include "platform/win32.h"

namespace {

struct Heard {
    double rms = 0;
    double crossingsPerSecond = 0;  // of the left channel: follows the pitch
};

Heard listen(int ms) {
    int frames = platform::mixer::kRate * ms / 1000;
    std::vector<int16_t> pcm(2 * size_t(frames));
    platform::mixer::render(pcm.data(), frames);
    double sum = 0;
    int crossings = 0;
    for (int i = 0; i < frames; i++) {
        sum += double(pcm[2 * i]) * pcm[2 * i];
        if (i > 0 && (pcm[2 * i - 2] < 0) != (pcm[2 * i] < 0)) crossings++;
    }
    return {std::sqrt(sum / frames) / 32768.0, crossings * 1000.0 / ms};
}

class MidiOut : public ::testing::Test {
protected:
    void SetUp() override { platform::testing::resetPlatform(); }
};

TEST_F(MidiOut, ClosedHandlesAreRefusedAndNothingIsRecordedForThem) {
    HMIDIOUT hMidiOut = nullptr;
    ASSERT_EQ(midiOutOpen(&hMidiOut, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutShortMsg(hMidiOut, 0x403C90), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutClose(hMidiOut), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutShortMsg(hMidiOut, 0x403E90), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiOutReset(hMidiOut), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiOutClose(hMidiOut), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiOutShortMsg(nullptr, 0x403E90), MMSYSERR_INVALHANDLE);
    ASSERT_EQ(platform::testing::midiMessages().size(), 1u);
    EXPECT_EQ(platform::testing::midiMessages()[0].message, 0x403C90u);
    EXPECT_EQ(midiOutOpen(&hMidiOut, 5, 0, 0, CALLBACK_NULL), MMSYSERR_BADDEVICEID);
    EXPECT_EQ(hMidiOut, nullptr);
}

TEST_F(MidiOut, TheSynthesizerIsDeviceZeroAndTheMapperAndOpensOnceAtATime) {
    platform::testing::useRealMidiDevices();
    ASSERT_GE(midiOutGetNumDevs(), 1u);
    MIDIOUTCAPSA caps;
    ASSERT_EQ(midiOutGetDevCapsA(0, &caps, sizeof caps), MMSYSERR_NOERROR);
    EXPECT_EQ(caps.wTechnology, MOD_SWSYNTH);
    EXPECT_EQ(caps.wChannelMask, 0xFFFF);
    EXPECT_EQ(std::string(caps.szPname).find("401"), std::string::npos);

    HMIDIOUT viaMapper = nullptr, second = nullptr;
    ASSERT_EQ(midiOutOpen(&viaMapper, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutOpen(&second, 0, 0, 0, CALLBACK_NULL), MMSYSERR_ALLOCATED) << "two outputs would play every voice twice";
    midiOutShortMsg(viaMapper, 0x7F4590);
    EXPECT_GT(listen(200).rms, 0.005);
    EXPECT_EQ(platform::testing::midiMessages().back().device, MIDI_MAPPER);
    midiOutClose(viaMapper);
    ASSERT_EQ(midiOutOpen(&second, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    midiOutClose(second);
}

TEST_F(MidiOut, TheSynthesizerFollowsEachKindOfChannelMessage) {
    platform::testing::useRealMidiDevices();
    HMIDIOUT hMidiOut = nullptr;
    ASSERT_EQ(midiOutOpen(&hMidiOut, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    midiOutShortMsg(hMidiOut, 0x00004FC3);  // channel 4: program 79, an ocarina, nearly a sine
    midiOutShortMsg(hMidiOut, 0x007F4593);  // A4, full velocity
    listen(300);
    Heard plain = listen(300);
    ASSERT_GT(plain.rms, 0.01);

    midiOutShortMsg(hMidiOut, 0x007F7FE3);  // pitch bend fully up: two semitones
    listen(50);
    Heard bent = listen(300);
    EXPECT_GT(bent.crossingsPerSecond, plain.crossingsPerSecond * 1.08);
    midiOutShortMsg(hMidiOut, 0x004000E3);  // centre again

    midiOutShortMsg(hMidiOut, 0x001007B3);  // volume 16 of 127
    midiOutShortMsg(hMidiOut, 0x002045A3);  // key pressure and channel pressure are taken too
    midiOutShortMsg(hMidiOut, 0x000020D3);
    listen(100);
    EXPECT_LT(listen(200).rms, plain.rms / 4);

    midiOutShortMsg(hMidiOut, 0x7F07B3);
    midiOutShortMsg(hMidiOut, 0x004583);  // note off
    listen(700);
    EXPECT_LT(listen(200).rms, plain.rms / 10);

    midiOutShortMsg(hMidiOut, 0x007F4593);
    listen(200);
    midiOutReset(hMidiOut);  // every note silenced at once
    listen(30);
    EXPECT_LT(listen(100).rms, plain.rms / 10);
    midiOutClose(hMidiOut);
}

// The synthesizer renders ahead of the device; a note must still sound at its own moment, not at
// the start of whichever request or chunk it fell into, however long the device's requests are:
// 441 frames (10 ms, a device with one stream), 4096 frames (93 ms, the music's own stream
// through a sound server), and lengths that do not fit the synthesizer's runs. The device pulls at the real pace as the test's clock moves on a
// millisecond at a time. Two identical notes sent 1503.7 ms apart begin that far apart in the
// output, within one of the synthesizer's 64-frame blocks.
struct PullCase {
    const char* name;
    int pullFrames;
    platform::AudioLane lane;
};

class NoteTiming : public ::testing::TestWithParam<PullCase> {
protected:
    void SetUp() override {
        platform::testing::resetPlatform();
        playOutWhatRings();
        platform::testing::resetPlatform();
    }
    // The synthesizer outlives a test: what an earlier one played may still ring in its reverb,
    // and resumes when the device opens again (with FluidSynth 2.4, some 150 ms). It is played
    // out at the device's pace until 100 ms are quiet, so that the notes are timed from silence.
    static void playOutWhatRings() {
        platform::testing::useFakeAudioDevice(441);
        platform::testing::useRealMidiDevices();
        HMIDIOUT hMidiOut = nullptr;
        ASSERT_EQ(midiOutOpen(&hMidiOut, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
        std::vector<int16_t> pcm(2 * 441);
        for (int quietMs = 0, ms = 0; quietMs < 100 && ms < 5'000; ms += 10) {
            platform::testing::advanceTimers(10'000);
            ASSERT_GE(platform::testing::pullAudioLane(platform::AudioLane::Both, pcm.data(), 441), 0);
            bool quiet = std::all_of(pcm.begin(), pcm.end(), [](int16_t v) { return std::abs(int(v)) <= 1000; });
            quietMs = quiet ? quietMs + 10 : 0;
        }
        midiOutClose(hMidiOut);
    }
};

TEST_P(NoteTiming, NotesKeepTheTimeBetweenThemToWithinABlock) {
    const PullCase c = GetParam();
    platform::testing::useFakeAudioDevice(c.pullFrames);
    platform::testing::useRealMidiDevices();
    HMIDIOUT hMidiOut = nullptr;
    ASSERT_EQ(midiOutOpen(&hMidiOut, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    std::vector<int16_t> left;
    std::vector<int16_t> pcm(2 * size_t(c.pullFrames));
    long long micros = 0;
    auto play = [&](int ms) {
        for (int t = 0; t < ms; t++) {
            platform::testing::advanceTimers(1'000);
            micros += 1'000;
            // The device asks for the next request once the previous one has been played.
            while (left.size() * 1'000'000 <= size_t(micros) * platform::mixer::kRate) {
                ASSERT_GE(platform::testing::pullAudioLane(c.lane, pcm.data(), c.pullFrames), 0);
                for (int i = 0; i < c.pullFrames; i++) left.push_back(pcm[2 * size_t(i)]);
            }
        }
    };
    play(100);
    midiOutShortMsg(hMidiOut, 0x00704090);  // piano E4: a sharp attack
    const long long firstSentAt = micros;
    play(100);
    midiOutShortMsg(hMidiOut, 0x00004080);
    play(1400);
    platform::testing::advanceTimers(3'700);
    micros += 3'700;
    midiOutShortMsg(hMidiOut, 0x00704090);
    const long long secondSentAt = micros;
    play(100);
    midiOutShortMsg(hMidiOut, 0x00004080);
    play(1000);
    midiOutClose(hMidiOut);

    auto onset = [&](size_t from) {
        for (size_t i = from; i < left.size(); i++)
            if (std::abs(int(left[i])) > 1000) return long(i);
        return -1L;
    };
    const long first = onset(0);
    const long second = onset(size_t(first + platform::mixer::kRate));
    ASSERT_GE(first, 0) << "the first note is silent";
    ASSERT_GE(second, 0) << "the second note is silent";
    const long expected = long(std::lround((secondSentAt - firstSentAt) / 1e6 * platform::mixer::kRate));
    EXPECT_NEAR(second - first, expected, 64) << "the notes moved against each other";
}

INSTANTIATE_TEST_SUITE_P(Pulls, NoteTiming,
                         ::testing::Values(PullCase{"OneStream441", 441, platform::AudioLane::Both},
                                           PullCase{"MusicStream4096", 4096, platform::AudioLane::Music},
                                           PullCase{"MusicStream3000", 3000, platform::AudioLane::Music},
                                           PullCase{"MusicStream6144", 6144, platform::AudioLane::Music}),
                         [](const ::testing::TestParamInfo<PullCase>& info) { return std::string(info.param.name); });

}  // namespace
