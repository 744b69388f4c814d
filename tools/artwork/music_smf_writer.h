// A small Standard MIDI File writer: tracks collect events at absolute ticks, and the file is
// written as format 1 with delta times, one MTrk chunk per track, each closed by end-of-track.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace artwork::music {

class SmfTrack {
public:
    void trackName(const std::string& name);
    void tempo(uint32_t tick, uint32_t microsecondsPerQuarter);
    void timeSignature(uint32_t tick, int numerator, int denominatorPower);
    void keySignature(uint32_t tick, int sharps, bool minor);
    void programChange(uint32_t tick, int channel, int program);
    void controller(uint32_t tick, int channel, int number, int value);
    void note(uint32_t tick, uint32_t length, int channel, int key, int velocity);

    // The track's chunk data, ending with the end-of-track event at endTick (which must not
    // come before the last event).
    std::vector<uint8_t> encode(uint32_t endTick) const;
    uint32_t lastTick() const;

private:
    struct Event {
        uint32_t tick;
        int order;  // at one tick: note-offs first, so a repeated note is not cut short
        size_t seq;
        std::vector<uint8_t> bytes;
    };
    void add(uint32_t tick, int order, std::vector<uint8_t> bytes);
    std::vector<Event> events_;
};

// A format 1 file: header chunk with `division` ticks per quarter note, then the tracks.
std::vector<uint8_t> writeSmf(int division, const std::vector<SmfTrack>& tracks, uint32_t endTick);

}  // namespace artwork::music
