// What the MIDI output service (midi.cpp) asks of its drivers: the software synthesizer
// (backend/fluidsynth) and the ALSA sequencer's ports (backend/alsa). A driver offers only
// devices that can work here: no soundfont, no synthesizer; no /dev/snd/seq, no ports.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::midi {

// One open output. send and reset may be called from any thread, never two at once (the
// service serialises them).
class Port {
public:
    virtual ~Port() = default;
    // A channel message: status 0x80-0xEF, data bytes 0-127 (d2 is 0 for 0xC0 and 0xD0).
    virtual void send(uint8_t status, uint8_t d1, uint8_t d2) = 0;
    // Every sounding note silenced at once, controllers back to their defaults.
    virtual void reset() = 0;
};

struct Device {
    std::string name;         // shown as the product name (at most 31 characters are kept)
    uint16_t technology = 0;  // MOD_SWSYNTH, MOD_MIDIPORT, ...
    uint16_t voices = 0;
    uint16_t notes = 0;
    std::function<std::unique_ptr<Port>()> open;  // null on failure
    bool capsReadable = true;  // false: midiOutGetDevCapsA fails for it
};

// What midiOutGetNumDevs counts and MIDI_MAPPER opens.
struct DeviceSet {
    std::vector<Device> devices;
    std::optional<Device> mapper;
};
// The system's: the synthesizer (also the mapper, as "MIDI Mapper"), then the ALSA ports.
DeviceSet systemDevices();
// The devices are looked for again now (the backend's set changed).
void enumerateAgain();

// Devices a backend supplies instead of the system's (Backend::midiDevices), hearing what
// they are sent.
class DeviceSource {
public:
    virtual ~DeviceSource() = default;
    // Looked for again on each count.
    virtual DeviceSet devices() = 0;
    // Every short message and reset (0xFFFFFFFF) a device was sent; from the timer thread too.
    virtual void sent(unsigned device, uint32_t message) = 0;
};

// The built-in General MIDI synthesizer, if a soundfont is installed. It stays loaded once
// opened, so later opens are quick.
std::optional<Device> softwareSynthesizer();

// Sequencer ports that accept events, without "Midi Through".
std::vector<Device> alsaPorts();

}  // namespace platform::midi
