// Hardware and external MIDI outputs: the ALSA sequencer's ports that accept events.
//
// Implements: listing the writable, subscribable ports of other clients (without "Midi
//   Through", which only echoes to nobody), opening one through a port of our own connected to
//   it, every channel message kind, and a reset (all sound off, all notes off, controllers
//   reset on every channel).
// Does not: offer anything where there is no sequencer (/dev/snd/seq missing: no devices, and
//   ALSA's own complaint about it is silenced rather than printed on stderr).
#include <alsa/asoundlib.h>
#include <unistd.h>

#include <cstdarg>

#include "platform/backend/alsa/alsa_seq.h"

#include "platform/mm/midi_driver.h"
#include "platform/win32.h"

namespace platform::midi {
namespace {

void silentAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

snd_seq_t* openSequencer() {
    snd_lib_error_set_handler(silentAlsaErrors);
    if (access("/dev/snd/seq", F_OK) != 0) return nullptr;
    snd_seq_t* seq = nullptr;
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0) return nullptr;
    snd_seq_set_client_name(seq, "Tintwell");
    return seq;
}

class AlsaPort : public Port {
public:
    AlsaPort(snd_seq_t* seq, int ownPort) : seq_(seq), ownPort_(ownPort) {}
    ~AlsaPort() override {
        reset();
        snd_seq_close(seq_);
    }

    void send(uint8_t status, uint8_t d1, uint8_t d2) override {
        snd_seq_event_t event;
        snd_seq_ev_clear(&event);
        int channel = status & 0x0F;
        switch (status & 0xF0) {
            case 0x80: snd_seq_ev_set_noteoff(&event, channel, d1, d2); break;
            case 0x90: snd_seq_ev_set_noteon(&event, channel, d1, d2); break;
            case 0xA0: snd_seq_ev_set_keypress(&event, channel, d1, d2); break;
            case 0xB0: snd_seq_ev_set_controller(&event, channel, d1, d2); break;
            case 0xC0: snd_seq_ev_set_pgmchange(&event, channel, d1); break;
            case 0xD0: snd_seq_ev_set_chanpress(&event, channel, d1); break;
            case 0xE0: snd_seq_ev_set_pitchbend(&event, channel, (d1 | (d2 << 7)) - 0x2000); break;
            default: return;
        }
        output(event);
    }

    void reset() override {
        for (int channel = 0; channel < 16; channel++) {
            for (int controller : {120, 123, 121}) {  // all sound off, all notes off, reset controllers
                snd_seq_event_t event;
                snd_seq_ev_clear(&event);
                snd_seq_ev_set_controller(&event, channel, controller, 0);
                output(event);
            }
        }
    }

private:
    void output(snd_seq_event_t& event) {
        snd_seq_ev_set_source(&event, ownPort_);
        snd_seq_ev_set_subs(&event);
        snd_seq_ev_set_direct(&event);
        snd_seq_event_output_direct(seq_, &event);
    }

    snd_seq_t* seq_;
    int ownPort_;
};

std::unique_ptr<Port> openPort(int client, int port) {
    snd_seq_t* seq = openSequencer();
    if (seq == nullptr) return nullptr;
    int own = snd_seq_create_simple_port(seq, "Music", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                         SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (own < 0 || snd_seq_connect_to(seq, own, client, port) < 0) {
        snd_seq_close(seq);
        return nullptr;
    }
    return std::make_unique<AlsaPort>(seq, own);
}

}  // namespace

namespace alsa {

std::vector<Device> ports() {
    std::vector<Device> devices;
    snd_seq_t* seq = openSequencer();
    if (seq == nullptr) return devices;
    int self = snd_seq_client_id(seq);
    snd_seq_client_info_t* client;
    snd_seq_port_info_t* port;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq, client) >= 0) {
        int clientId = snd_seq_client_info_get_client(client);
        if (clientId == self || clientId == SND_SEQ_CLIENT_SYSTEM) continue;
        snd_seq_port_info_set_client(port, clientId);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq, port) >= 0) {
            unsigned caps = snd_seq_port_info_get_capability(port);
            const unsigned wanted = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
            if ((caps & wanted) != wanted || (caps & SND_SEQ_PORT_CAP_NO_EXPORT)) continue;
            std::string name = snd_seq_port_info_get_name(port);
            if (name.find("Midi Through") != std::string::npos) continue;
            unsigned type = snd_seq_port_info_get_type(port);
            int portId = snd_seq_port_info_get_port(port);
            Device device;
            device.name = name;
            device.technology = (type & SND_SEQ_PORT_TYPE_SYNTH) ? MOD_SYNTH : MOD_MIDIPORT;
            device.voices = 0;
            device.notes = 0;
            device.open = [clientId, portId] { return openPort(clientId, portId); };
            devices.push_back(std::move(device));
        }
    }
    snd_seq_close(seq);
    return devices;
}

}  // namespace alsa
}  // namespace platform::midi
