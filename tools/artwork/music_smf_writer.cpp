/*
 * Gathers timed MIDI events and serialises them as a Standard MIDI File in memory. Each track call
 * builds finished message bytes and stores them with an absolute tick, so calls may come in any
 * tick order. Encoding sorts the events, turns ticks into deltas and closes the track; writeSmf
 * then puts the header chunk before the track chunks.
 */
#include "music_smf_writer.h"

#include <algorithm>

namespace artwork::music {
namespace {

// Seven bits a byte, highest group first, with the top bit set on all but the last: 480 = 3 * 128
// + 96 becomes 83 60 hex. Zero still gives one byte.
void putVarLen(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = uint8_t(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (n > 1) out.push_back(uint8_t(groups[--n] | 0x80));
    out.push_back(groups[0]);
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

void putChunk(std::vector<uint8_t>& out, const char* id, const std::vector<uint8_t>& body) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(id[i]));
    put32(out, uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
}

// A data byte with its top bit set would read as a status byte.
uint8_t data7(int v) { return uint8_t(std::clamp(v, 0, 127)); }

}  // namespace

// The insertion index settles ties in tick and order, since std::sort is not stable.
void SmfTrack::add(uint32_t tick, int order, std::vector<uint8_t> bytes) {
    events_.push_back({tick, order, events_.size(), std::move(bytes)});
}

void SmfTrack::trackName(const std::string& name) {
    std::vector<uint8_t> b{0xFF, 0x03};
    putVarLen(b, uint32_t(name.size()));
    b.insert(b.end(), name.begin(), name.end());
    add(0, 1, std::move(b));
}

void SmfTrack::tempo(uint32_t tick, uint32_t us) {
    add(tick, 1, {0xFF, 0x51, 0x03, uint8_t(us >> 16), uint8_t(us >> 8), uint8_t(us)});
}

void SmfTrack::timeSignature(uint32_t tick, int numerator, int denominatorPower) {
    // 24 MIDI clocks per metronome click, 8 thirty-second notes per quarter.
    add(tick, 1, {0xFF, 0x58, 0x04, uint8_t(numerator), uint8_t(denominatorPower), 24, 8});
}

void SmfTrack::keySignature(uint32_t tick, int sharps, bool minor) {
    add(tick, 1, {0xFF, 0x59, 0x02, uint8_t(int8_t(sharps)), uint8_t(minor ? 1 : 0)});
}

void SmfTrack::programChange(uint32_t tick, int channel, int program) {
    add(tick, 1, {uint8_t(0xC0 | (channel & 15)), data7(program)});
}

void SmfTrack::controller(uint32_t tick, int channel, int number, int value) {
    add(tick, 1, {uint8_t(0xB0 | (channel & 15)), data7(number), data7(value)});
}

void SmfTrack::note(uint32_t tick, uint32_t length, int channel, int key, int velocity) {
    // Velocity stays at 1 or more because a note-on with velocity 0 means note-off.
    add(tick, 2, {uint8_t(0x90 | (channel & 15)), data7(key), uint8_t(std::clamp(velocity, 1, 127))});
    // Order 0 puts the release before a note-on at the same tick, so a repeated key is not cut
    // off; length must therefore be above zero.
    add(tick + length, 0, {uint8_t(0x80 | (channel & 15)), data7(key), 64});
}

uint32_t SmfTrack::lastTick() const {
    uint32_t last = 0;
    for (const Event& e : events_) last = std::max(last, e.tick);
    return last;
}

std::vector<uint8_t> SmfTrack::encode(uint32_t endTick) const {
    std::vector<const Event*> sorted;
    for (const Event& e : events_) sorted.push_back(&e);
    std::sort(sorted.begin(), sorted.end(), [](const Event* a, const Event* b) {
        if (a->tick != b->tick) return a->tick < b->tick;
        if (a->order != b->order) return a->order < b->order;
        return a->seq < b->seq;
    });
    std::vector<uint8_t> out;
    uint32_t now = 0;
    for (const Event* e : sorted) {
        putVarLen(out, e->tick - now);
        now = e->tick;
        out.insert(out.end(), e->bytes.begin(), e->bytes.end());
    }
    // Waits until endTick, or ends at the last event if that is later: a last release at 61400 and
    // an end of 61440 give a delta of 40.
    putVarLen(out, std::max(endTick, now) - now);
    out.insert(out.end(), {0xFF, 0x2F, 0x00});
    return out;
}

std::vector<uint8_t> writeSmf(int division, const std::vector<SmfTrack>& tracks, uint32_t endTick) {
    std::vector<uint8_t> header{0, 1, uint8_t(tracks.size() >> 8), uint8_t(tracks.size()),
                                uint8_t(division >> 8), uint8_t(division)};
    std::vector<uint8_t> out;
    putChunk(out, "MThd", header);
    for (const SmfTrack& t : tracks) putChunk(out, "MTrk", t.encode(endTick));
    return out;
}

}  // namespace artwork::music
