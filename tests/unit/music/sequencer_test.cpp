// The sequencer on the real timer thread, driven by the test clock: what is sent in which
// period. With a division of 500 ticks per quarter note at 120 beats a minute one period of
// 1 ms is exactly one tick.
#include <filesystem>

#include "music_fixture.h"

using namespace smf;
using platform::testing::advanceTimers;

namespace {

constexpr uint16_t kOneTickPerMs = 500;

Bytes oneTrack(uint16_t division, const Bytes& data) { return file(header(0, 1, division), {track(data)}); }

struct SequencerCase {
    const char* name;
    Bytes song;
    uint64_t periods;          // how long to play
    std::vector<Sent> expected;
};

std::vector<SequencerCase> sequencerCases() {
    return {
        {"TickZeroInFirstPeriodInFileOrderThenCountdown",
         oneTrack(kOneTickPerMs, trackData({{0, {0x90, 0x3C, 0x40}}, {0, {0x90, 0x40, 0x41}}, {0, {0x90, 0x43, 0x42}},
                                           {5, {0x80, 0x3C, 0x00}}, {7, {0xB0, 0x07, 0x64}}, {100, {0x80, 0x40, 0x00}}})),
         // the countdown moves from the second period on: tick d in period d + 1
         50, {{1, 0x403C90}, {1, 0x414090}, {1, 0x424390}, {6, 0x003C80}, {8, 0x6407B0}}},
        {"TempoEventChangesTheRate",
         oneTrack(kOneTickPerMs, trackData({{0, {0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90}},  // 250000: two ticks a period
                                           {0, {0x90, 0x3C, 0x40}}, {10, {0x80, 0x3C, 0x00}}, {1000, {0x90, 0x3C, 0x40}}})),
         20, {{1, 0x403C90}, {6, 0x003C80}}},
        {"DivisionZeroNeverAdvances",
         oneTrack(0, trackData({{0, {0x90, 0x3C, 0x40}}, {1, {0x80, 0x3C, 0x00}}})),
         2000, {{1, 0x403C90}}},
        {"RunningStatusAcrossMeta",
         oneTrack(kOneTickPerMs, trackData({{0, {0x90, 0x3C, 0x40}}, {0, {0xFF, 0x01, 0x02, 'h', 'i'}}, {0, {0x3E, 0x40}},
                                           {0, {0xF0, 0x02, 0x7E, 0xF7}}, {0, {0x40, 0x40}}, {1000, {0xC0, 0x01}}})),
         10, {{1, 0x403C90}, {1, 0x403E90}, {1, 0x404090}}},
        {"DataBytesBeforeAnyStatus",
         oneTrack(kOneTickPerMs, trackData({{0, {0x3C, 0x40}}, {0, {0xC0, 0x05}}, {0, {0x07}}, {0, {0xD0, 0x10}}, {1000, {0x90, 0, 0}}})),
         10, {{1, 0x403C00}, {1, 0x05C0}, {1, 0x07C0}, {1, 0x10D0}}},
        {"LowerTracksFirstAndTheirTempoCountsForLaterOnes",
         file(header(1, 2, kOneTickPerMs),
              {track(trackData({{0, {0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90}}, {0, {0x91, 0x30, 0x30}}, {5000, {0x81, 0x30, 0}}})),
               track(trackData({{0, {0x92, 0x31, 0x31}}, {20, {0x82, 0x31, 0x00}}, {5000, {0x92, 0x31, 0x31}}}))}),
         20, {{1, 0x303091}, {1, 0x313192}, {11, 0x003182}}},
    };
}

class SequencerPlays : public MusicTest, public ::testing::WithParamInterface<SequencerCase> {};

TEST_P(SequencerPlays, WhatIsDueInEachPeriod) {
    Play(GetParam().song);
    advanceTimers(GetParam().periods * 1000);
    EXPECT_EQ(SentSoFar(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Songs, SequencerPlays, ::testing::ValuesIn(sequencerCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The timer thread wakes only in periods that send something (and at least once a second in a
// long rest), at the same times as a callback every period would send them.
TEST_F(MusicTest, TimerWakesOnlyWhenAnEventIsDue) {
    Bytes song = file(header(1, 2, kOneTickPerMs),
                      {track(trackData({{0, {0x90, 0x3C, 0x40}}, {250, {0x80, 0x3C, 0}},
                                        {250, {0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90}},  // two ticks a period from here
                                        {5250, {0x90, 0x3E, 0x40}}})),
                       track(trackData({{7, {0x91, 0x30, 0x30}}, {250, {0x81, 0x30, 0}}, {450, {0x91, 0x31, 0x31}}}))});
    const uint64_t before = platform::testing::timerCallbacks();
    Play(song);
    advanceTimers(2751 * 1000);  // to the end of the song and its restart
    EXPECT_EQ(SentSoFar(), (std::vector<Sent>{{1, 0x403C90}, {8, 0x303091}, {251, 0x003C80}, {251, 0x003081},
                                              {351, 0x313191}, {2751, 0x403E90}, {2751, kReset}}));
    // 1, 8, 251, 351, then a long rest slept through a thousand periods at a time: 1352, 2353,
    // and 2751.
    EXPECT_EQ(platform::testing::timerCallbacks() - before, 7u);
}

TEST_F(MusicTest, TempoEventSetsTempoAndSongWithoutOnePlaysAt120) {
    Play(oneTrack(96, trackData({{0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}}, {0, {0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40}}, {100000, {0x90, 1, 1}}})));
    EXPECT_EQ(MidiMessages.objFile.dwTempo, 500000);
    advanceTimers(1000);
    EXPECT_EQ(MidiMessages.objFile.dwTempo, 1000000);
}

TEST_F(MusicTest, SongWhoseTracksAllEndAtTickZeroRestartsEveryPass) {
    Play(file(header(1, 2, 96), {track(trackData({{0, {0x90, 0x3C, 0x40}}})), track(kEnd)}));
    advanceTimers(40'000);
    // Each pass: its note in its first period, then the restart resets the output and waits
    // 10 ms before the new timer's first period.
    std::vector<Sent> expected;
    for (uint64_t period : {1, 12, 23, 34}) {
        expected.push_back({period, 0x403C90});
        expected.push_back({period, kReset});
    }
    EXPECT_EQ(SentSoFar(), expected);
    EXPECT_EQ(platform::testing::timerPeriodsBegun(), 1);
}

TEST_F(MusicTest, EachPassReadsTheFileAgainAndAMissingFileEndsTheMusic) {
    Play(oneTrack(kOneTickPerMs, trackData({{0, {0x90, 0x3C, 0x40}}, {10, {0x80, 0x3C, 0x00}}})));
    dir_.write("song.mid", oneTrack(kOneTickPerMs, trackData({{0, {0x90, 0x50, 0x40}}, {10, {0x80, 0x50, 0x00}}})));
    advanceTimers(30'000);
    std::filesystem::remove(path_);
    advanceTimers(30'000);
    std::vector<Sent> expected{{1, 0x403C90}, {11, 0x3C80}, {11, kReset}, {22, 0x405090}, {32, 0x5080}};
    EXPECT_EQ(SentSoFar(), expected);
    // The timer is gone but the song stays until it is closed, which still resets the output.
    EXPECT_EQ(MidiMessages.objFile.bTimerOn, 1);
    EXPECT_EQ(platform::testing::timerPeriodsBegun(), 1);
    platform::testing::clearMidiMessages();
    EXPECT_EQ(MidiMessages.User_Closedevice(), 1);
    EXPECT_EQ(platform::testing::timerPeriodsBegun(), 0);
    ASSERT_EQ(platform::testing::midiMessages().size(), 1u);
    EXPECT_EQ(platform::testing::midiMessages()[0].message, kReset);
    EXPECT_EQ(MidiMessages.objFile.lpTracks, nullptr);
}

// Files that pass the check but that the sequencer reads differently: it must stop each one
// at the end of its track's data (AddressSanitizer builds see any read past it).
TEST_F(MusicTest, TracksThatReadPastTheirDataEndThere) {
    Bytes longOtherMeta{0x00, 0x90, 0x3C, 0x40, 0x00, 0xFF, 0x58, 0x81};  // the check skips 129 bytes, the player 255
    append(longOtherMeta, Bytes(129, 0x7F));
    append(longOtherMeta, {0x00, 0xFF, 0x2F, 0x00});
    const Bytes cases[] = {
        {0x00, 0x90, 0x3C, 0x40, 0x00, 0xFF, 0x2F},            // no length after the end-of-track type
        longOtherMeta,
        {0x00, 0x90, 0x3C, 0x40, 0x00, 0xFF, 0x51, 0x01, 0x00, 0x00, 0xFF, 0x2F},  // short tempo
    };
    for (const Bytes& data : cases) {
        SCOPED_TRACE(::testing::PrintToString(data));
        platform::testing::clearMidiMessages();
        Play(oneTrack(kOneTickPerMs, data));
        advanceTimers(3000);
        std::vector<Sent> sent = SentSoFar();
        ASSERT_GE(sent.size(), 2u);
        EXPECT_EQ(sent[0], (Sent{1, 0x403C90}));
        EXPECT_EQ(sent[1].message, kReset) << "the track did not end at the end of its data";
        StopEverything();
    }
}

TEST_F(MusicTest, StopSilencesAndBalancesTheTimerPeriod) {
    Play(oneTrack(kOneTickPerMs, trackData({{0, {0x90, 0x3C, 0x40}}, {500, {0x80, 0x3C, 0x00}}})));
    advanceTimers(5000);
    StopMidiFile(&MidiMessages.objFile);
    EXPECT_EQ(MidiMessages.objFile.bTimerOn, 0);
    EXPECT_EQ(platform::testing::timerPeriodsBegun(), 0);
    advanceTimers(1000'000);
    std::vector<Sent> expected{{1, 0x403C90}, {5, kReset}};
    EXPECT_EQ(SentSoFar(), expected);
}

TEST_F(MusicTest, AFileThatDoesNotLoadLeavesTheSongPlaying) {
    Play(oneTrack(kOneTickPerMs, trackData({{0, {0x90, 0x3C, 0x40}}, {500, {0x80, 0x3C, 0x00}}})));
    std::string broken = dir_.write("broken.mid", {'M', 'T', 'h', 'd'});
    EXPECT_EQ(MidiMessages.User_Playfile(broken.c_str()), 0);
    advanceTimers(502'000);
    std::vector<Sent> expected{{1, 0x403C90}, {501, 0x3C80}, {501, kReset}};
    auto sent = SentSoFar();
    sent.resize(std::min<size_t>(sent.size(), 3));
    EXPECT_EQ(sent, expected);
}

}  // namespace
