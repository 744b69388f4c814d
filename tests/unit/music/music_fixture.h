// The music tests run on the headless platform with its test clock: the sequencer's timer is a
// real multimedia timer on the timer thread, moved on by advanceTimers, and every MIDI message
// is recorded with the clock's time.
#pragma once
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "music/MidiManager.h"
#include "music/MidiMessages.h"
#include "music/Sequencer.h"
#include "platform/kernel/clock.h"
#include "platform/testing/testing.h"
#include "smf_bytes.h"
#include "state/ProgramState.h"

constexpr DWORD kReset = 0xFFFFFFFF;

// A message with the timer period it was sent in (1 = the first).
struct Sent {
    uint64_t period;
    DWORD message;
    bool operator==(const Sent&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Sent& s) {
    return os << "{period " << s.period << ", 0x" << std::hex << s.message << std::dec << "}";
}

class MusicTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::resetPlatform();
        ResetProgramState();
    }
    void TearDown() override { StopEverything(); }

    static void StopEverything() {
        MidiMessages.User_Closedevice();
        std::lock_guard<std::recursive_mutex> lock(MidiMessages.mtxSong);
        StopMidiFile(&MidiMessages.objFile);
        FreeMidiFile(&MidiMessages.objFile);
        MidiMessages.objFile = MIDIFILE{};
    }

    // Opens the recording device for MidiMessages, as User_Opendevice would, and starts the
    // song; times are then counted from the start.
    void Play(const smf::Bytes& song) {
        path_ = dir_.write("song.mid", song);
        ASSERT_EQ(midiOutOpen(&MidiMessages.objFile.hMidiOut, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
        start_ = platform::clock::nowMicros();
        ASSERT_EQ(MidiMessages.User_Playfile(path_.c_str()), 1);
    }

    // Messages sent so far, by period.
    std::vector<Sent> SentSoFar() const {
        std::vector<Sent> out;
        for (const auto& r : platform::testing::midiMessages()) out.push_back({(r.atMicros - start_) / 1000, r.message});
        return out;
    }

    smf::ScratchDir dir_;
    std::string path_;
    uint64_t start_ = 0;
};

