// The reader against small files built here: each case is refused with its own text, or loads.
#include <gtest/gtest.h>

#include <cstring>

#include "music/MidiFile.h"
#include "smf_bytes.h"

using namespace smf;

namespace {

// Builds small MIDI files byte by byte, writes them to a scratch folder and checks what
// LoadMidiFile answers: null for a loaded song, otherwise the text of the problem. readerCases
// holds the table and ReaderTest runs it; the plain tests after it check the contents of a loaded
// MIDIFILE and how GetTrackVarLen and GetTrackByte move their position. A loaded song keeps its
// tracks until FreeMidiFile, so a test that loads one also frees it. The builders just append
// bytes, which lets a case be malformed on purpose.
Bytes repeat(const Bytes& part, int times) {
    Bytes out;
    for (int i = 0; i < times; i++) append(out, part);
    return out;
}

// A 40-byte track of complete note messages (delta 0, status 0x90), with no end-of-track.
Bytes fortyBytesOfNotes() {
    // 4 bytes with the status, then 12 messages of 3 bytes that reuse it as running status: 4 + 36
    // = 40.
    Bytes data{0x00, 0x90, 0x3C, 0x40};
    append(data, repeat({0x00, 0x3C, 0x40}, 12));
    return data;
}

// Puts 20 bytes before the inner file: the 4-byte tag, 12 bytes from junk12 and a 4-byte size.
// junk12 must be exactly 12 long, or the inner file shifts.
Bytes riff(const Bytes& inner, const Bytes& junk12) {
    Bytes out{'R', 'I', 'F', 'F'};
    append(out, junk12);  // RIFF size, form type, sub-chunk id: none of it is looked at
    append(out, big32(uint32_t(inner.size())));
    append(out, inner);
    return out;
}

// One note from tick 0 to tick 96 (0x60), one quarter note at this division, then end-of-track.
// Several cases below are cuts or wrappings of these bytes.
const Bytes kOneTrack = file(header(0, 1, 96), {track({0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00})});

struct ReaderCase {
    const char* name;
    Bytes bytes;
    const char* expected;  // null: the file loads
};

// The texts are compared to the letter. This one stands for a header of fewer than 14 bytes: 13
// bytes fail, and so does a RIFF body of 10.
const char* const kHeaderRead = "Error encountered when reading the MIDI file header.";
// Here 14 bytes were read but are no plain header: the tag isn't MThd, or the length is 8 instead
// of 6. RIFF inside RIFF ends here because one wrapper is taken off and the next tag is RIFF
// again.
const char* const kHeaderChunk = "Error encountered when reading the MIDI header chunk.";
// For format 0 with 0 or 2 tracks and for formats outside 0 to 2; format 2 has a text of its own.
const char* const kInconsistent = "Error due to inconsistent information in MIDI header chunk.";
// For a track chunk that is missing, cut inside its 8-byte header, tagged otherwise than MTrk, or
// longer than the rest of the file.
const char* const kTrackChunk = "Error encountered when reading track chunk.";

// Some cases pin which check speaks first. SmpteBeforeFormat has format 2 and also a division with
// its top bit set (0xE728), and gets the SMPTE text. Format 0 needs exactly one track, while
// format 1 loads with none. A track count of 0x8000, negative as a signed 16-bit number, is
// refused with the allocation text.
std::vector<ReaderCase> readerCases() {
    // Three cases share these 128 bytes. As a text length, 0x81 0x00 is 128 and fits exactly. 0x81
    // 0x05 is 133, but only 128 + 4 bytes of end-of-track follow, so reading stops at the track's
    // end, 5 + 132 = 137. For a cue point the length is 0x81 alone, 129, which covers the 0x05 and
    // the 128 bytes.
    Bytes textBody = repeat({0x41}, 128);
    // Two of these add up to 2^31 - 2, which still fits a signed 32-bit total; the third goes
    // over. That shows right after its delta: two events of 8 bytes plus 5 delta bytes give offset
    // 21.
    Bytes overflowEvent{0x83, 0xFF, 0xFF, 0xFF, 0x7F, 0x90, 0x3C, 0x40};  // delta 2^30 - 1
    // An offset counts from the start of that track's own data and includes the refused byte: in
    // 00 90 80 40 the 0x80 is refused at offset 3. When data runs out, it is the track's length.
    // Tracks count from 0.
    return {
        {"Plain", kOneTrack, nullptr},
        {"RiffWrapper", riff(kOneTrack, Bytes(12, 0xEE)), nullptr},
        {"RiffInsideRiff", riff(riff(kOneTrack, Bytes(12, 0)), Bytes(12, 0)), kHeaderChunk},
        {"EmptyFile", {}, kHeaderRead},
        {"ThirteenBytes", Bytes(kOneTrack.begin(), kOneTrack.begin() + 13), kHeaderRead},
        {"RiffWithShortBody", riff(Bytes(kOneTrack.begin(), kOneTrack.begin() + 10), Bytes(12, 0)), kHeaderRead},
        {"HeaderLength8", file(header(0, 1, 96, 8), {Bytes{0, 0}, track(kEnd)}), kHeaderChunk},
        {"NotMThd", file({'M', 'T', 'h', 'x', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96}, {track(kEnd)}), kHeaderChunk},
        {"SmpteBeforeFormat", file(header(2, 1, 0xE728), {track(kEnd)}),
         "The SMPTE time codes used in this file are not supported by this program."},
        {"DivisionZero", file(header(0, 1, 0), {track(kEnd)}), nullptr},
        {"Format0TwoTracks", file(header(0, 2, 96), {track(kEnd), track(kEnd)}), kInconsistent},
        {"Format0NoTrack", file(header(0, 0, 96), {}), kInconsistent},
        {"Format3", file(header(3, 1, 96), {track(kEnd)}), kInconsistent},
        {"FormatNegative", file(header(0xFFFF, 1, 96), {track(kEnd)}), kInconsistent},
        {"Format2", file(header(2, 1, 96), {track(kEnd)}),
         "The format of this MIDI file is not supported by this program."},
        {"Format1NoTracks", file(header(1, 0, 96), {}), nullptr},
        {"TrackCountNegative", file(header(1, 0x8000, 96), {track(kEnd)}),
         "Error encountered when allocating memory for this file."},
        {"MissingTrack", file(header(1, 2, 96), {track(kEnd)}), kTrackChunk},
        {"ShortChunkHeader", file(header(0, 1, 96), {Bytes{'M', 'T', 'r', 'k', 0, 0}}), kTrackChunk},
        {"OtherChunkFirst", file(header(1, 1, 96), {chunk("XFIH", {1, 2, 3}), track(kEnd)}), kTrackChunk},
        {"ChunkLongerThanFile", file(header(0, 1, 96), {Bytes{'M', 'T', 'r', 'k', 0xFF, 0xFF, 0xFF, 0xF0, 0, 0xFF, 0x2F, 0}}),
         kTrackChunk},
        {"EmptyFirstTrack", file(header(1, 2, 96), {track({}), track(kEnd)}),
         "Error encountered in file: Track 0 Offset 0: Delta-time problem."},
        {"EndsRightAfterEndOfTrackType", file(header(0, 1, 96), {track({0x00, 0xFF, 0x2F})}), nullptr},
        {"TrailingBytesAfterLastTrackIgnored", [] { Bytes b = kOneTrack; append(b, {'j', 'u', 'n', 'k'}); return b; }(),
         nullptr},
        {"SecondTrackEndsAfterMessage", file(header(1, 2, 96), {track(kEnd), track(fortyBytesOfNotes())}),
         "Error encountered in file: Track 1 Offset 40: Delta-time problem."},
        {"SecondTrackEndsAfterDelta",
         file(header(1, 2, 96), {track(kEnd), track([] { Bytes b{0x00, 0x90, 0x3C, 0x40}; append(b, repeat({0x00, 0x3C, 0x40}, 11)); append(b, {0x81, 0x80, 0x00}); return b; }())}),
         "Error encountered in file: Track 1 Offset 40: First byte problem."},
        {"MetaTypeMissing", file(header(0, 1, 96), {track({0x00, 0xFF})}),
         "Error encountered in file: Track 0 Offset 2: Second byte problem on meta-event."},
        {"TextMetaTwoByteLength", file(header(0, 1, 96), {track([&] { Bytes b{0x00, 0xFF, 0x01, 0x81, 0x00}; append(b, textBody); append(b, kEnd); return b; }())}),
         nullptr},
        // 0x81 0x05 is 133 as a quantity, but a cue point's length is the one byte 0x81 (129).
        {"CuePointOneByteLength", file(header(0, 1, 96), {track([&] { Bytes b{0x00, 0xFF, 0x07, 0x81, 0x05}; append(b, textBody); append(b, kEnd); return b; }())}),
         nullptr},
        {"TextMetaSameBytesTooShort", file(header(0, 1, 96), {track([&] { Bytes b{0x00, 0xFF, 0x01, 0x81, 0x05}; append(b, textBody); append(b, kEnd); return b; }())}),
         "Error encountered in file: Track 0 Offset 137: Variable-length data on meta-event."},
        {"MetaLengthMissing", file(header(0, 1, 96), {track({0x00, 0xFF, 0x01})}),
         "Error encountered in file: Track 0 Offset 3: Variable-length problem on meta-event."},
        {"OtherMetaLengthMissing", file(header(0, 1, 96), {track({0x00, 0xFF, 0x58})}),
         "Error encountered in file: Track 0 Offset 3: Length problem on meta-event."},
        {"OtherMetaDataShort", file(header(0, 1, 96), {track({0x00, 0xFF, 0x58, 0x04, 0x04, 0x02})}),
         "Error encountered in file: Track 0 Offset 6: Data problem on meta-event."},
        {"RunningStatusAcrossMetaAndSysEx",
         file(header(0, 1, 96), {track({0x00, 0x90, 0x3C, 0x40, 0x00, 0xFF, 0x01, 0x00, 0x00, 0x3C, 0x00, 0x00, 0xF0, 0x02, 0x7E,
                                        0xF7, 0x00, 0x3E, 0x00, 0x00, 0xFF, 0x2F, 0x00})}),
         nullptr},
        {"SysExShort", file(header(0, 1, 96), {track({0x00, 0xF0, 0x05, 0x7E})}),
         "Error encountered in file: Track 0 Offset 4 Variable-Length data on SysEx message."},
        {"SysExLengthMissing", file(header(0, 1, 96), {track({0x00, 0xF7})}),
         "Error encountered in file: Track 0 Offset 2: Variable-length problem on SysEx message."},
        {"SystemByte", file(header(0, 1, 96), {track({0x00, 0xF1, 0x00})}),
         "Error encountered in file: Track 0 Offset 2: Incorrect first byte."},
        {"DataBytesBeforeAnyStatus", file(header(0, 1, 96), {track({0x00, 0x3C, 0x40, 0x00, 0xFF, 0x2F, 0x00})}), nullptr},
        {"ProgramChangeOneDataByte", file(header(0, 1, 96), {track({0x00, 0xC0, 0x05, 0x00, 0xD0, 0x10, 0x00, 0xFF, 0x2F, 0x00})}),
         nullptr},
        {"FirstDataByteHigh", file(header(0, 1, 96), {track({0x00, 0x90, 0x80, 0x40})}),
         "Error encountered in file: Track 0 Offset 3: Message first data byte problem."},
        {"SecondDataByteMissing", file(header(0, 1, 96), {track({0x00, 0xB0, 0x07})}),
         "Error encountered in file: Track 0 Offset 3: Message second data byte problem."},
        {"DeltaTooLong", file(header(0, 1, 96), {track({0x84, 0x80, 0x80, 0x80, 0x00, 0xFF, 0x2F, 0x00})}),
         "Error encountered in file: Track 0 Offset 5: Delta-time problem."},
        {"TotalTicksOverflow", file(header(0, 1, 96), {track([&] { Bytes b = repeat(overflowEvent, 3); append(b, kEnd); return b; }())}),
         "Error encountered in file: Track 0 Offset 21: Total ticks can't fit in integer."},
        {"TotalTicksJustFit", file(header(0, 1, 96), {track([&] { Bytes b = repeat(overflowEvent, 2); append(b, kEnd); return b; }())}),
         nullptr},
    };
}

class ReaderTest : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderTest, LoadsOrNamesTheProblem) {
    ScratchDir dir;
    std::string path = dir.write("song.mid", GetParam().bytes);
    MIDIFILE song{};
    LPCSTR result = LoadMidiFile(path.c_str(), &song);
    if (GetParam().expected == nullptr) {
        EXPECT_EQ(result, nullptr) << result;
        // Holds for Format1NoTracks too: a loaded song has a track array even when it has no
        // tracks, since null means no song.
        ASSERT_NE(song.lpTracks, nullptr);
        // 500000 microseconds a quarter note, 120 beats a minute, is set by loading; tempo events
        // in the file don't count yet.
        EXPECT_EQ(song.dwTempo, 500000);
        FreeMidiFile(&song);
    } else {
        ASSERT_NE(result, nullptr);
        EXPECT_STREQ(result, GetParam().expected);
    }
    // Reached on both paths: a refused file must leave no tracks behind, and a loaded one was
    // freed above.
    EXPECT_EQ(song.lpTracks, nullptr);
}

// The case name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Files, ReaderTest, ::testing::ValuesIn(readerCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A file that isn't there has its own text, different from that of an empty file.
TEST(Reader, MissingFileCannotBeLoaded) {
    ScratchDir dir;
    MIDIFILE song{};
    EXPECT_STREQ(LoadMidiFile((dir.path() + "/none.mid").c_str(), &song), "File cannot be loaded for reading.");
}

TEST(Reader, KeepsTracksAsStoredAndTheirTotals) {
    ScratchDir dir;
    // Deltas are 0, 0x83 0x60 = 3 * 128 + 96 = 480, 0x60 = 96 and 0, which makes the total of 576
    // checked below. The third event has no status byte and reuses 0x91.
    Bytes second{0x00, 0xC1, 0x05, 0x83, 0x60, 0x91, 0x40, 0x50, 0x60, 0x40, 0x00, 0x00, 0xFF, 0x2F, 0x00};
    std::string path = dir.write("song.mid", file(header(1, 2, 480), {track(kEnd), track(second)}));
    MIDIFILE song{};
    // A made-up handle, set before loading: LoadMidiFile must leave the field alone, because the
    // device is opened before the song is loaded into the same MIDIFILE.
    song.hMidiOut = reinterpret_cast<HMIDIOUT>(0x1234);
    ASSERT_EQ(LoadMidiFile(path.c_str(), &song), nullptr);
    EXPECT_EQ(song.hMidiOut, reinterpret_cast<HMIDIOUT>(0x1234));
    EXPECT_EQ(song.wFormat, 1);
    EXPECT_EQ(song.nTracks, 2);
    EXPECT_EQ(song.nDivision, 480);
    ASSERT_EQ(song.lpTracks[1].dwLength, second.size());
    // The data stays raw: deltas, running status and end-of-track are kept as they were in the
    // file.
    EXPECT_EQ(std::memcmp(song.lpTracks[1].lpData, second.data(), second.size()), 0);
    EXPECT_EQ(song.lpTracks[0].lTotalTicks, 0);
    EXPECT_EQ(song.lpTracks[1].lTotalTicks, 480 + 96);
    // Loading doesn't set the play position.
    EXPECT_EQ(song.lpTracks[1].lpCursor, nullptr);

    FreeMidiFile(&song);
    EXPECT_EQ(song.lpTracks, nullptr);
    FreeMidiFile(&song);  // a released song stays released
    EXPECT_EQ(song.lpTracks, nullptr);
}

TEST(Reader, VariableLengthQuantities) {
    struct Case {
        Bytes bytes;
        LONG value;
        long consumed;
    };
    // Each byte adds 7 bits, and a set top bit means another follows. The limit is on the value,
    // not on the number of bytes: 0x84 and four more bytes give 4 * 2^28 = 2^30 and fail, while
    // five bytes that make 1 pass. -1 marks failure.
    const Case cases[] = {
        {{0x00}, 0, 1},
        {{0x7F}, 0x7F, 1},
        {{0x81, 0x00}, 0x80, 2},
        {{0xFF, 0xFF, 0xFF, 0x7F}, 0x0FFFFFFF, 4},
        {{0x80, 0x80, 0x80, 0x80, 0x01}, 1, 5},       // leading 0x80 bytes only pad
        {{0x83, 0xFF, 0xFF, 0xFF, 0x7F}, 0x3FFFFFFF, 5},
        {{0x84, 0x80, 0x80, 0x80, 0x00}, -1, 5},      // would reach 2^30
        {{0x81}, -1, 1},                              // ends inside the quantity
        {{}, -1, 0},
    };
    for (const Case& c : cases) {
        // A copy, because the reader takes a pointer to writable bytes and the cases are const.
        Bytes data = c.bytes;
        LPBYTE lpPos = data.data();
        EXPECT_EQ(GetTrackVarLen(&lpPos, data.data() + data.size()), c.value);
        // The position moves past the bytes read even on failure, which is where the offsets in
        // the error texts come from.
        EXPECT_EQ(lpPos - data.data(), c.consumed);
    }
    BYTE b = 0xAB;
    LPBYTE lpPos = &b;
    // The byte comes back as 0 to 255, so 0xAB stays positive and can't be mistaken for the -1 at
    // the end.
    EXPECT_EQ(GetTrackByte(&lpPos, &b + 1), 0xAB);
    EXPECT_EQ(GetTrackByte(&lpPos, &b + 1), -1);
    // At the end the position stays put, so a repeated read fails again instead of running on.
    EXPECT_EQ(lpPos, &b + 1);
}

}  // namespace
