// The program's own MIDI file reader accepts the delivered music and sees it as written: all
// tracks, and each one as long as the song, so the sequencer loops it in time.
#include <gtest/gtest.h>

#include <string>

#include "music/MidiFile.h"

namespace {

TEST(MusicFile, LoadsThroughTheProgramsReader) {
    MIDIFILE song{};
    std::string path = std::string(TW_SOURCE_DIR) + "/data/twell4.mid";
    LPCSTR error = LoadMidiFile(path.c_str(), &song);
    ASSERT_EQ(error, nullptr) << error;
    EXPECT_EQ(song.wFormat, 1);
    ASSERT_GE(song.nTracks, 4);
    ASSERT_NE(song.lpTracks, nullptr);
    LONG length = song.lpTracks[0].lTotalTicks;
    EXPECT_GT(length, 0);
    for (int i = 1; i < song.nTracks; ++i) EXPECT_EQ(song.lpTracks[i].lTotalTicks, length) << "track " << i;
    FreeMidiFile(&song);
    EXPECT_EQ(song.lpTracks, nullptr);
}

}  // namespace
