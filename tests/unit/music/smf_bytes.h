// Small Standard MIDI Files built byte by byte in the tests, and a scratch folder to put them in.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace smf {

using Bytes = std::vector<uint8_t>;

inline void append(Bytes& to, const Bytes& more) { to.insert(to.end(), more.begin(), more.end()); }

inline Bytes big32(uint32_t v) {
    return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}
inline Bytes big16(uint16_t v) { return {uint8_t(v >> 8), uint8_t(v)}; }

// The standard variable-length encoding: seven bits a byte, most significant first.
inline Bytes varLen(uint32_t v) {
    Bytes out{uint8_t(v & 0x7F)};
    while (v >>= 7) out.insert(out.begin(), uint8_t(0x80 | (v & 0x7F)));
    return out;
}

inline Bytes header(uint16_t format, uint16_t tracks, uint16_t division, uint32_t length = 6) {
    Bytes out{'M', 'T', 'h', 'd'};
    append(out, big32(length));
    append(out, big16(format));
    append(out, big16(tracks));
    append(out, big16(division));
    return out;
}

inline Bytes chunk(const char* id, const Bytes& data) {
    Bytes out(id, id + 4);
    append(out, big32(uint32_t(data.size())));
    append(out, data);
    return out;
}
inline Bytes track(const Bytes& data) { return chunk("MTrk", data); }

inline const Bytes kEnd{0x00, 0xFF, 0x2F, 0x00};

// Track data from events at absolute ticks (in order), closed by an end-of-track event.
struct Event {
    uint32_t tick;
    Bytes bytes;
};
inline Bytes trackData(const std::vector<Event>& events) {
    Bytes out;
    uint32_t last = 0;
    for (const Event& e : events) {
        append(out, varLen(e.tick - last));
        append(out, e.bytes);
        last = e.tick;
    }
    append(out, kEnd);
    return out;
}

// A whole file from a header and its track chunks.
inline Bytes file(const Bytes& head, std::initializer_list<Bytes> chunks) {
    Bytes out = head;
    for (const Bytes& c : chunks) append(out, c);
    return out;
}

// Writes bytes to a file in a fresh folder of the test's own; the folder lives as long as this.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    std::string write(const std::string& name, const Bytes& bytes) const;
    const std::string& path() const { return dir_; }

private:
    std::string dir_;
};

}  // namespace smf
