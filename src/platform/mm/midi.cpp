// MIDI output: device 0 is the software synthesizer, further devices are ALSA sequencer ports;
// the MIDI mapper is the synthesizer. midiOutShortMsg is called from the multimedia timer
// thread while the UI thread opens and closes devices, so every call takes the service's lock
// and every handle is checked against the open outputs (a stale handle is refused, not used).
// The devices are the backend's (backend.h), and the backend hears every message sent.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>

#include "platform/backend/backend.h"
#include "platform/kernel/service_reset.h"
#include "platform/kernel/trace.h"
#include "platform/mm/midi_driver.h"
#include "platform/win32.h"

namespace platform::midi {
namespace {

constexpr DWORD kResetRecord = 0xFFFFFFFF;  // what the backend hears for a midiOutReset

struct Output {
    UINT device;
    std::unique_ptr<Port> port;
};

class MidiService {
public:
    UINT count() {
        std::lock_guard lock(mutex_);
        enumerate();
        return UINT(devices_.size());
    }

    MMRESULT caps(UINT_PTR id, LPMIDIOUTCAPSA caps) {
        std::lock_guard lock(mutex_);
        if (devices_.empty()) enumerate();
        const Device* entry = find(id);
        if (entry == nullptr) return MMSYSERR_BADDEVICEID;
        if (!entry->capsReadable) return MMSYSERR_NODRIVER;
        std::memset(caps, 0, sizeof *caps);
        caps->wMid = 0xFF;
        caps->wPid = UINT(id == MIDI_MAPPER ? 0xFFFF : id);
        caps->vDriverVersion = 0x0100;
        std::strncpy(caps->szPname, entry->name.c_str(), MAXPNAMELEN - 1);
        caps->wTechnology = entry->technology;
        caps->wVoices = entry->voices;
        caps->wNotes = entry->notes;
        caps->wChannelMask = 0xFFFF;
        return MMSYSERR_NOERROR;
    }

    MMRESULT open(LPHMIDIOUT handle, UINT id) {
        std::lock_guard lock(mutex_);
        if (devices_.empty()) enumerate();
        const Device* entry = find(id);
        if (entry == nullptr) return id == MIDI_MAPPER ? MMSYSERR_NODRIVER : MMSYSERR_BADDEVICEID;
        std::unique_ptr<Port> port = entry->open ? entry->open() : nullptr;
        if (!port) return MMSYSERR_ALLOCATED;
        auto* output = new Output{id, std::move(port)};
        outputs_.insert(output);
        *handle = reinterpret_cast<HMIDIOUT>(output);
        return MMSYSERR_NOERROR;
    }

    MMRESULT shortMsg(HMIDIOUT handle, DWORD message) {
        std::lock_guard lock(mutex_);
        Output* output = lookup(handle);
        if (output == nullptr) return MMSYSERR_INVALHANDLE;
        record(output->device, message);
        uint8_t status = uint8_t(message);
        // Status 0 and system messages have no channel to play on; they are dropped.
        if (status >= 0x80 && status < 0xF0) {
            uint8_t d1 = uint8_t(message >> 8) & 0x7F;
            uint8_t d2 = (status & 0xE0) == 0xC0 ? 0 : uint8_t(message >> 16) & 0x7F;
            output->port->send(status, d1, d2);
        }
        return MMSYSERR_NOERROR;
    }

    MMRESULT reset(HMIDIOUT handle) {
        std::lock_guard lock(mutex_);
        Output* output = lookup(handle);
        if (output == nullptr) return MMSYSERR_INVALHANDLE;
        record(output->device, kResetRecord);
        output->port->reset();
        return MMSYSERR_NOERROR;
    }

    MMRESULT close(HMIDIOUT handle) {
        std::lock_guard lock(mutex_);
        Output* output = lookup(handle);
        if (output == nullptr) return MMSYSERR_INVALHANDLE;
        outputs_.erase(output);
        delete output;
        return MMSYSERR_NOERROR;
    }

    void enumerateNow() {
        std::lock_guard lock(mutex_);
        enumerate();
    }
    // Every output closed and the devices looked for again (a fresh backend took over).
    void forget() {
        std::lock_guard lock(mutex_);
        for (Output* output : outputs_) delete output;
        outputs_.clear();
        enumerate();
    }

private:
    // Devices are looked for again on every count, as ports come and go; the synthesizer
    // itself stays loaded inside its driver.
    void enumerate() {
        DeviceSource* source = hasBackend() ? backend().midiDevices() : nullptr;
        DeviceSet set = source ? source->devices() : systemDevices();
        devices_ = std::move(set.devices);
        mapper_ = std::move(set.mapper);
    }

    const Device* find(UINT_PTR id) const {
        if (UINT(id) == MIDI_MAPPER) return mapper_ ? &*mapper_ : nullptr;
        return id < devices_.size() ? &devices_[id] : nullptr;
    }

    Output* lookup(HMIDIOUT handle) {
        auto* output = reinterpret_cast<Output*>(handle);
        return outputs_.count(output) ? output : nullptr;
    }

    void record(UINT device, DWORD message) {
        if (DeviceSource* source = hasBackend() ? backend().midiDevices() : nullptr) source->sent(device, message);
    }

    std::mutex mutex_;
    std::vector<Device> devices_;
    std::optional<Device> mapper_;
    std::set<Output*> outputs_;
};

// Never destroyed: a song may still be playing while the program's globals are torn down.
MidiService& service() {
    static MidiService* midi = new MidiService;
    return *midi;
}

const ServiceReset resetMidi([] { service().forget(); });

}  // namespace

DeviceSet systemDevices() {
    DeviceSet set;
    std::optional<Device> synth = softwareSynthesizer();
    if (synth) set.devices.push_back(*synth);
    for (Device& port : alsaPorts()) set.devices.push_back(std::move(port));
    if (synth) {
        set.mapper = *synth;
        set.mapper->name = "MIDI Mapper";
    }
    return set;
}

void enumerateAgain() { service().enumerateNow(); }

}  // namespace platform::midi

UINT midiOutGetNumDevs(void) { return platform::midi::service().count(); }

MMRESULT midiOutGetDevCapsA(UINT_PTR uDeviceID, LPMIDIOUTCAPSA pmoc, UINT cbmoc) {
    if (pmoc == nullptr || cbmoc < sizeof(MIDIOUTCAPSA)) return MMSYSERR_INVALPARAM;
    return platform::midi::service().caps(uDeviceID, pmoc);
}

MMRESULT midiOutOpen(LPHMIDIOUT phmo, UINT uDeviceID, DWORD_PTR dwCallback, DWORD_PTR dwInstance, DWORD fdwOpen) {
    if (phmo == nullptr) return MMSYSERR_INVALPARAM;
    *phmo = nullptr;
    // Only CALLBACK_NULL is offered: nothing here reports back to the caller.
    if (fdwOpen != CALLBACK_NULL) return MMSYSERR_INVALPARAM;
    platform::trace::mark("opening the music's device");
    MMRESULT result = platform::midi::service().open(phmo, uDeviceID);
    platform::trace::mark(result == MMSYSERR_NOERROR ? "music's device open" : "the music's device did not open");
    return result;
}

MMRESULT midiOutShortMsg(HMIDIOUT hmo, DWORD dwMsg) { return platform::midi::service().shortMsg(hmo, dwMsg); }
MMRESULT midiOutReset(HMIDIOUT hmo) { return platform::midi::service().reset(hmo); }
MMRESULT midiOutClose(HMIDIOUT hmo) { return platform::midi::service().close(hmo); }
