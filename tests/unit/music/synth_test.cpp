// The delivered tune through the built-in synthesizer, heard through the program's mixer.
#include <cmath>

#include "music_fixture.h"
#include "platform/mm/mixer.h"

namespace {

struct Level {
    double rms = 0;
    int peak = 0;
};

// Plays on for 'ms' milliseconds, rendering the mix as the audio device would pull it.
Level playAndListen(int ms) {
    constexpr int kFramesPer10Ms = platform::mixer::kRate / 100;
    std::vector<int16_t> block(2 * kFramesPer10Ms);
    double sum = 0;
    Level level;
    for (int t = 0; t < ms; t += 10) {
        platform::testing::advanceTimers(10'000);
        platform::mixer::render(block.data(), kFramesPer10Ms);
        for (int16_t s : block) {
            sum += double(s) * s;
            level.peak = std::max(level.peak, std::abs(int(s)));
        }
    }
    level.rms = std::sqrt(sum / (double(ms) / 10 * block.size())) / 32768.0;
    return level;
}

TEST_F(MusicTest, TheTuneIsHeardThroughTheSynthesizerAndGoneAtTheStop) {
    platform::testing::useRealMidiDevices();
    ASSERT_GE(midiOutGetNumDevs(), 1u) << "no General MIDI soundfont under /usr/share/sounds/sf2";
    MIDIOUTCAPSA caps;
    ASSERT_EQ(midiOutGetDevCapsA(0, &caps, sizeof caps), MMSYSERR_NOERROR);
    EXPECT_EQ(caps.wTechnology, MOD_SWSYNTH);

    std::string tune = std::string(TW_SOURCE_DIR) + "/data/twell4.mid";
    MidiMessages.objFile.hMidiOut = OpenMidiOut(0);
    ASSERT_NE(MidiMessages.objFile.hMidiOut, nullptr);
    ASSERT_EQ(MidiMessages.User_Playfile(tune.c_str()), 1);
    Level playing = playAndListen(3000);
    EXPECT_GT(playing.rms, 0.01) << "the music is silent";
    EXPECT_LT(playing.peak, 32000) << "the music clips";
    printf("tune: rms %.3f of full scale, peak %d\n", playing.rms, playing.peak);

    ASSERT_EQ(MidiMessages.User_Closedevice(), 1);
    EXPECT_EQ(playAndListen(100).peak, 0) << "sound after the device was closed";

    // Reopened, as on reactivation: the synthesizer is still loaded and plays again.
    MidiMessages.objFile.hMidiOut = OpenMidiOut(0);
    ASSERT_NE(MidiMessages.objFile.hMidiOut, nullptr);
    ASSERT_EQ(MidiMessages.User_Playfile(tune.c_str()), 1);
    EXPECT_GT(playAndListen(1000).rms, 0.01);
}

}  // namespace
