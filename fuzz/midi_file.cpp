// Arbitrary bytes as a music file: LoadMidiFile must refuse them cleanly or load them, and every
// file that loads is played through the sequencer to its end (and its restart) on the recording
// device. Periods are driven by calling the timer callback directly, so no timer thread runs.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "music/MidiFile.h"
#include "music/MidiMessages.h"
#include "music/Sequencer.h"
#include "platform/testing/testing.h"

namespace {

// Enough periods for any song that ends in a sensible time; others are cut off here.
constexpr int kMaxPeriods = 20000;

// The file each input is written to, removed again when the fuzzer ends.
struct ScratchFile {
    std::string path = "/tmp/tw-fuzz-midi-" + std::to_string(getpid()) + ".mid";
    ~ScratchFile() { unlink(path.c_str()); }
};

bool writeFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    bool ok = fwrite(data, 1, size, file) == size;
    return fclose(file) == 0 && ok;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::testing::resetPlatform();
    midiOutOpen(&MidiMessages.objFile.hMidiOut, 0, 0, 0, CALLBACK_NULL);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ScratchFile scratch;
    const std::string& path = scratch.path;
    if (!writeFile(path, data, size)) return 0;

    MIDIFILE& song = MidiMessages.objFile;
    HMIDIOUT hMidiOut = song.hMidiOut;
    song = MIDIFILE{};
    song.hMidiOut = hMidiOut;
    if (LoadMidiFile(path.c_str(), &song) != nullptr) {
        if (song.lpTracks != nullptr) __builtin_trap();  // a failed load must leave no tracks
        song = MIDIFILE{};
        song.hMidiOut = hMidiOut;
        return 0;
    }
    MidiMessages.lpszFileName = path.c_str();
    song.uPeriod = 1;
    RewindMidiFile(&song);
    // Played until the end of the song starts the next pass (which sets its timer).
    for (int period = 0; period < kMaxPeriods && !song.bTimerOn; period++) MidiTimerProc(0, 0, (DWORD_PTR)&song, 0, 0);

    StopMidiFile(&song);
    FreeMidiFile(&song);
    platform::testing::clearMidiMessages();
    return 0;
}
