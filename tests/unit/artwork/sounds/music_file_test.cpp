// The committed background music, read by a reader of its own written from the Standard MIDI
// File format: every chunk and event well formed, each instrument chosen before it plays, a
// tempo, a length of one to two minutes, and a loop that closes cleanly.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Parses a Standard MIDI File into plain structs, then checks the music against rules. readSong
// walks the chunks and gives each track body to readTrack, which pulls bytes through a Reader
// bounded to that chunk and turns delta times into absolute ticks. A failure comes back as false
// plus a text and ends up in Song::error, with the tracks finished before it kept. The tests share
// one parsed Song through song().
struct Event {
    uint32_t tick;    // absolute
    uint8_t status;   // channel status, or 0xFF meta, 0xF0 / 0xF7 sysex
    uint8_t type;     // meta type
    std::vector<uint8_t> data;
};

// endTick is the tick of the end-of-track event, so it includes any rest after the last note.
struct Track {
    std::vector<Event> events;
    uint32_t endTick = 0;
    bool ended = false;
};

// announced is the track count the header claims; tracks holds those really parsed. An empty error
// means the whole file was read.
struct Song {
    int format = -1, division = 0, announced = 0;
    std::vector<Track> tracks;
    std::string error;
};

// Keeps a reference, so the vector must outlive the reader. at_ never passes end_, which keeps the
// subtraction in bytes() from wrapping.
class Reader {
public:
    // The range is not checked here: readSong makes sure a chunk fits in the file before its
    // bounds get this far.
    Reader(const std::vector<uint8_t>& b, size_t from, size_t to) : b_(b), at_(from), end_(to) {}
    bool more() const { return at_ < end_; }
    size_t pos() const { return at_; }
    bool byte(uint8_t& v) {
        if (at_ >= end_) return false;
        v = b_[at_++];
        return true;
    }
    // Seven bits per byte, high group first, top bit set on all but the last: 0x81 0x48 gives 1 *
    // 128 + 72 = 200.
    bool varLen(uint32_t& v) {
        v = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t c;
            if (!byte(c)) return false;
            v = (v << 7) | (c & 0x7F);
            if (!(c & 0x80)) return true;
        }
        return false;  // longer than the four bytes the format allows
    }
    bool bytes(uint32_t n, std::vector<uint8_t>& out) {
        // Compares with what is left instead of adding n to at_, so a huge length cannot overflow
        // past the check.
        if (n > end_ - at_) return false;
        out.assign(b_.begin() + long(at_), b_.begin() + long(at_ + n));
        at_ += n;
        return true;
    }

private:
    const std::vector<uint8_t>& b_;
    size_t at_, end_;
};

// Big-endian number of up to four bytes; the caller guarantees they exist. 07 A1 20 with n = 3
// gives 500000.
uint32_t be(const std::vector<uint8_t>& b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | b[at + size_t(i)];
    return v;
}

bool readTrack(const std::vector<uint8_t>& b, size_t from, size_t to, Track& t, std::string& error) {
    Reader r(b, from, to);
    uint32_t tick = 0;
    uint8_t running = 0;
    while (r.more()) {
        // Tested before each further event, so the end-of-track event has to be the last thing in
        // the chunk.
        if (t.ended) return error = "bytes after end of track", false;
        uint32_t delta;
        if (!r.varLen(delta)) return error = "bad delta time", false;
        tick += delta;
        Event e{tick, 0, 0, {}};
        uint8_t first;
        if (!r.byte(first)) return error = "event missing", false;
        if (first == 0xFF) {
            uint32_t len;
            if (!r.byte(e.type) || !r.varLen(len) || !r.bytes(len, e.data)) return error = "bad meta event", false;
            e.status = 0xFF;
            if (e.type == 0x2F) {
                if (len != 0) return error = "end of track with data", false;
                t.ended = true;
                t.endTick = tick;
            }
        } else if (first == 0xF0 || first == 0xF7) {
            uint32_t len;
            if (!r.varLen(len) || !r.bytes(len, e.data)) return error = "bad sysex", false;
            e.status = first;
        } else if (first >= 0xF1) {
            // Only F1 to F6 and F8 to FE get here, as the branches above took F0, F7 and FF.
            return error = "system message in a file", false;
        } else {
            size_t need;
            // A clear top bit means running status: the byte is already the first data byte and
            // the previous channel status applies again. After 90 3C 40, an event of just 3C 00 is
            // another 0x90 message.
            if (first & 0x80) {
                running = first;
                uint8_t d;
                if (!r.byte(d)) return error = "message cut short", false;
                e.data.push_back(d);
            } else {
                if (!running) return error = "running status without a status", false;
                e.data.push_back(first);
            }
            e.status = running;
            // Program change and channel pressure carry one data byte, the other channel messages
            // two. One is already stored, so the loop reads at most one more.
            need = (running & 0xF0) == 0xC0 || (running & 0xF0) == 0xD0 ? 1 : 2;
            while (e.data.size() < need) {
                uint8_t d;
                if (!r.byte(d)) return error = "message cut short", false;
                e.data.push_back(d);
            }
            for (uint8_t d : e.data)
                if (d & 0x80) return error = "data byte with the top bit set", false;
        }
        t.events.push_back(std::move(e));
    }
    if (!t.ended) return error = "no end of track", false;
    return true;
}

Song readSong(const std::string& path) {
    Song s;
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> b{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    // The size test comes first so that be() stays inside the buffer; a file that cannot be opened
    // reads as empty and fails here too.
    if (b.size() < 14 || be(b, 0, 4) != 0x4D546864 || be(b, 4, 4) != 6) return s.error = "no MThd header", s;
    s.format = int(be(b, 8, 2));
    s.announced = int(be(b, 10, 2));
    s.division = int(be(b, 12, 2));
    size_t at = 14;
    while (at < b.size()) {
        if (b.size() - at < 8) return s.error = "trailing bytes", s;
        uint32_t len = be(b, at + 4, 4);
        if (len > b.size() - at - 8) return s.error = "chunk runs past the end of the file", s;
        // Chunks of other types are skipped without error and do not count as tracks.
        if (be(b, at, 4) == 0x4D54726B) {
            Track t;
            std::string error;
            if (!readTrack(b, at + 8, at + 8 + len, t, error))
                return s.error = "track " + std::to_string(s.tracks.size()) + ": " + error, s;
            s.tracks.push_back(std::move(t));
        }
        at += 8 + len;
    }
    return s;
}

// Parsed on the first call only; later tests get the same object.
const Song& song() {
    static const Song s = readSong(std::string(TW_SOURCE_DIR) + "/data/twell4.mid");
    return s;
}

TEST(MusicFile, IsAWellFormedFormatOneFile) {
    const Song& s = song();
    ASSERT_EQ(s.error, "");
    EXPECT_EQ(s.format, 1);
    EXPECT_EQ(s.announced, int(s.tracks.size()));
    EXPECT_GE(s.tracks.size(), 4u) << "tempo track, melody, accompaniment and bass";
    EXPECT_GT(s.division, 0);
    EXPECT_LT(s.division, 0x8000) << "ticks per quarter note, not SMPTE time";
}

TEST(MusicFile, TempoTrackHoldsTempoAndMeterOnly) {
    const Song& s = song();
    ASSERT_FALSE(s.tracks.empty());
    std::set<uint8_t> metas;
    for (const Event& e : s.tracks[0].events) {
        EXPECT_EQ(e.status, 0xFF) << "channel message in the tempo track";
        metas.insert(e.type);
        if (e.type == 0x51) {
            EXPECT_EQ(e.data.size(), 3u);
        }
    }
    EXPECT_TRUE(metas.count(0x51)) << "no tempo";
    EXPECT_TRUE(metas.count(0x58)) << "no time signature";
}

TEST(MusicFile, EachInstrumentIsChosenBeforeItPlaysAndEveryNoteEnds) {
    const Song& s = song();
    std::set<int> channels;
    for (size_t i = 1; i < s.tracks.size(); ++i) {
        SCOPED_TRACE("track " + std::to_string(i));
        const Event* firstChannel = nullptr;
        bool volumeSet = false, noteSeen = false;
        // Counts rather than flags, so a key struck twice needs two note offs.
        std::map<int, int> sounding;  // key -> open notes
        for (const Event& e : s.tracks[i].events) {
            if (e.status == 0xFF || e.status == 0xF0 || e.status == 0xF7) continue;
            if (!firstChannel) firstChannel = &e;
            channels.insert(e.status & 0x0F);
            int kind = e.status & 0xF0;
            // Controller 7 is channel volume; it counts only if it comes before the track's first
            // note.
            if (kind == 0xB0 && e.data[0] == 7) volumeSet = volumeSet || !noteSeen;
            bool on = kind == 0x90 && e.data[1] > 0;
            // A note on with velocity 0 is a note off by the MIDI standard.
            bool off = kind == 0x80 || (kind == 0x90 && e.data[1] == 0);
            if (on) {
                noteSeen = true;
                EXPECT_LE(e.data[1], 90) << "a loud note in background music";
                ++sounding[e.data[0]];
            }
            if (off) {
                EXPECT_GE(--sounding[e.data[0]], 0) << "note off without a note on";
            }
        }
        ASSERT_NE(firstChannel, nullptr) << "a track without any channel message";
        EXPECT_EQ(firstChannel->status & 0xF0, 0xC0) << "first channel message is not a program change";
        EXPECT_TRUE(volumeSet) << "no volume controller before the first note";
        EXPECT_TRUE(noteSeen);
        for (auto& [key, open] : sounding) EXPECT_EQ(open, 0) << "note " << key << " still sounds at the end";
    }
    // Two tracks sharing a channel make the set smaller, a track using two makes it larger.
    EXPECT_EQ(channels.size(), s.tracks.size() - 1) << "each instrument track on a channel of its own";
    EXPECT_FALSE(channels.count(9)) << "channel 10 is the drum kit";
}

TEST(MusicFile, LastsOneToTwoMinutesAndLoopsOnTheTonic) {
    const Song& s = song();
    ASSERT_GE(s.tracks.size(), 2u);
    uint32_t end = 0;
    for (const Track& t : s.tracks) end = std::max(end, t.endTick);
    for (const Track& t : s.tracks) EXPECT_EQ(t.endTick, end) << "tracks end at different ticks: the loop limps";

    // Until a tempo event comes, MIDI assumes 500000 microseconds per quarter note. An event at
    // tick 0 replaces this entry.
    std::map<uint32_t, uint32_t> tempo{{0, 500000}};
    int sharps = 0;
    for (const Event& e : s.tracks[0].events) {
        if (e.type == 0x51) tempo[e.tick] = be(e.data, 0, 3);
        // The count is signed, flats being negative: 0xFD means three flats.
        if (e.type == 0x59) sharps = int8_t(e.data[0]);
    }
    double seconds = 0;
    // Each tempo holds until the next one or the end of the song. With a division of 480, 960
    // ticks at 500000 last 2 * 0.5 = 1 second.
    for (auto it = tempo.begin(); it != tempo.end(); ++it) {
        uint32_t until = std::next(it) == tempo.end() ? end : std::min(end, std::next(it)->first);
        if (until > it->first) seconds += double(until - it->first) / s.division * it->second / 1e6;
    }
    EXPECT_GE(seconds, 60.0);
    EXPECT_LE(seconds, 120.0);

    // The melody is the first instrument track; its last note is the key's tonic.
    int last = -1;
    for (const Event& e : s.tracks[1].events)
        if ((e.status & 0xF0) == 0x90 && e.data[1] > 0) last = e.data[0];
    // Each sharp lifts the major tonic by a fifth, 7 semitones: two sharps give 14 % 12 = 2, a D,
    // matched by key 62. The extra + 12 is for flats, since % keeps the sign: -3 gives -21 % 12 =
    // -9, then 3, E flat.
    EXPECT_EQ((last + 120) % 12, ((sharps * 7) % 12 + 12) % 12);
}

}  // namespace
