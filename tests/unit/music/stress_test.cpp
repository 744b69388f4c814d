// Starting, stopping, reactivating and songs ending on their own, hundreds of times, on the
// real clock, so the timer thread's restarts really race the UI thread's stops. Built with
// -DTW_TSAN=ON this is the ThreadSanitizer run of the music code.
#include <filesystem>
#include <random>
#include <thread>

#include "music_fixture.h"

using namespace smf;
using platform::testing::midiMessages;

namespace {

class MusicStress : public MusicTest {
protected:
    void SetUp() override {
        MusicTest::SetUp();
        platform::clock::useTestClock(false);
    }
    void TearDown() override {
        MusicTest::TearDown();
        platform::clock::useTestClock(true);
    }
};

// Ends in a few milliseconds, so it restarts (on the timer thread) again and again.
Bytes shortSong() {
    return file(header(1, 2, 500), {track(trackData({{0, {0x90, 0x3C, 0x40}}, {2, {0x80, 0x3C, 0x00}}})),
                                    track(trackData({{0, {0xC1, 0x05}}, {3, {0xB1, 0x07, 0x50}}}))});
}
// Every track ends at tick 0: a restart in every period.
Bytes instantSong() { return file(header(1, 1, 500), {track(trackData({{0, {0x90, 0x40, 0x40}}}))}); }

void expectSilentAfterStop() {
    ASSERT_EQ(platform::testing::timerPeriodsBegun(), 0);
    platform::testing::clearMidiMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    EXPECT_TRUE(midiMessages().empty()) << "a callback ran after the stop returned";
}

TEST_F(MusicStress, StopsRaceRestartsWithoutOverlap) {
    std::string shortPath = dir_.write("short.mid", shortSong());
    std::string instantPath = dir_.write("instant.mid", instantSong());
    std::mt19937 random(20);
    for (int i = 0; i < 200; i++) {
        ASSERT_EQ(midiOutOpen(&MidiMessages.objFile.hMidiOut, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
        ASSERT_EQ(MidiMessages.User_Playfile(i % 3 == 0 ? instantPath.c_str() : shortPath.c_str()), 1);
        if (i % 4 == 0) MidiMessages.User_Playfile(shortPath.c_str());  // a new song over a playing one
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 12000));
        ASSERT_EQ(MidiMessages.User_Closedevice(), 1);
        expectSilentAfterStop();
        if (HasFatalFailure()) return;
    }
}

TEST_F(MusicStress, DeactivateAndReactivateWhileSongsEnd) {
    dir_.write("twell4.mid", shortSong());
    std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    MidiManager.ActivateApp(1, nullptr);
    MidiManager.InitializeFileNames(MusicFiles, nullptr);
    MidiManager.InitializedMIDI();
    std::mt19937 random(4);
    for (int i = 0; i < 12; i++) {
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 30000));
        MidiManager.ActivateApp(0, nullptr);
        expectSilentAfterStop();
        MidiManager.ActivateApp(1, nullptr);
        if (i % 3 == 0) MidiManager.ActivateApp(1, nullptr);  // activated twice: the song restarts
    }
    MidiManager.CloseMIDI();
    expectSilentAfterStop();
    std::filesystem::current_path(old);
}

}  // namespace
