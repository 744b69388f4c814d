// The built-in General MIDI synthesizer: FluidSynth in this process, rendering into the
// program's one audio stream as a mixer source.
//
// Implements: the synthesizer device (every channel message kind, reset = all sound off and
//   controllers reset), loaded once and kept for the rest of the run, so that reopening it on
//   reactivation costs only attaching it to the mixer again.
// Does not: open an audio driver of its own (the mixer pulls it), or load samples on the audio
//   thread: with dynamic sample loading an instrument's samples are read by the thread that
//   selects it (the program change), and the audio callback only renders.
//
// Soundfont: the system's default GM soundfont (default-GM.sf2, Debian's alternatives link)
// first, then FluidR3_GM (fluid-soundfont-gm), then TimGM6mb (timgm6mb-soundfont). Without
// any, no device.
#include <fluidsynth.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/mm/midi_driver.h"
#include "platform/kernel/trace.h"
#include "platform/mm/mixer.h"
#include "platform/win32.h"

namespace platform::midi {
namespace {

// FluidSynth's default gain of 0.2 is far too quiet: these put the delivered tune at about a
// third of full scale at its loudest (about -26 dB on average), under the sound effects and
// below the mixer's limiter. TimGM6mb's samples are recorded much hotter than FluidR3's.
struct Soundfont {
    std::string path;
    double gain;
};

double gainFor(const std::string& file) {
    const std::string name = file.substr(file.find_last_of('/') + 1);
    if (name == "FluidR3_GM.sf2") return 1.2;
    if (name == "TimGM6mb.sf2") return 1.45;  // the tune as loud as with FluidR3 (RMS within 0.1 dB)
    return 0.6;
}

// Debian's alternatives system keeps default-GM.sf2 pointing at the General MIDI soundfont
// the administrator chose (update-alternatives --config default-GM.sf2): that choice comes
// first. Without it, FluidR3_GM for its sampled instruments, then TimGM6mb.
const char* const kSearchOrder[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
};

constexpr int kChunkFrames = 1024;

std::optional<Soundfont> findSoundfont() {
    for (const char* path : kSearchOrder) {
        struct stat info;
        if (stat(path, &info) != 0 || !S_ISREG(info.st_mode)) continue;
        std::unique_ptr<char, void (*)(void*)> target(realpath(path, nullptr), std::free);
        return Soundfont{path, gainFor(target ? target.get() : path)};
    }
    return std::nullopt;
}

void quietLog(int, const char*, void*) {}

class Synthesizer {
public:
    // Loads on first use; false when the soundfont cannot be loaded.
    bool load(const Soundfont& soundfont) {
        if (synth_ != nullptr) return true;
        trace::mark("synthesizer loading");
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, quietLog, nullptr);
        settings_ = new_fluid_settings();
        if (settings_ == nullptr) return false;
        fluid_settings_setnum(settings_, "synth.sample-rate", mixer::kRate);
        fluid_settings_setnum(settings_, "synth.gain", soundfont.gain);
        fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
        fluid_settings_setint(settings_, "synth.cpu-cores", 1);
        // The tune sends nothing to the chorus (rendered with and without it, every sample is
        // the same), and running it anyway costs a fifth of the synthesis.
        fluid_settings_setint(settings_, "synth.chorus.active", 0);
        // The celesta's and the harp's long tails keep some 65 voices sounding at once, most of
        // them far below hearing. At 32 the quietest old tails give way to new notes: the tune
        // differs by -48 dB from the unlimited one, and synthesis costs a third less.
        fluid_settings_setint(settings_, "synth.polyphony", 32);
        fluid_synth_t* synth = new_fluid_synth(settings_);
        if (synth == nullptr) {
            delete_fluid_settings(settings_);
            settings_ = nullptr;
            return false;
        }
        // Linear interpolation instead of the default fourth order: a third less synthesis
        // time, and the tune rendered both ways differs by -51 dB (0.2 dB less above 8 kHz).
        fluid_synth_set_interp_method(synth, -1, FLUID_INTERP_LINEAR);
        // No presets chosen at load: a channel's instrument is chosen when it is first played.
        if (fluid_synth_sfload(synth, soundfont.path.c_str(), 0) == FLUID_FAILED) {
            delete_fluid_synth(synth);
            delete_fluid_settings(settings_);
            settings_ = nullptr;
            return false;
        }
        scratch_.assign(2 * kChunkFrames, 0.0f);
        synth_ = synth;
        trace::mark("synthesizer loaded");
        return true;
    }

    fluid_synth_t* synth() { return synth_; }

    // The mixer calls this on the audio thread. Once no voice has sounded for a while (the
    // reverb's tail has died away too) there is nothing to hear, and the synthesizer is not run:
    // a program with no music playing costs no synthesis.
    bool render(float* stereo, int frameCount) {
        if (fluid_synth_get_active_voice_count(synth_) > 0) {
            silentFrames_ = 0;
        } else if (silentFrames_ >= kTailFrames) {
            return false;
        } else {
            silentFrames_ += frameCount;
        }
        while (frameCount > 0) {
            int frames = frameCount < kChunkFrames ? frameCount : kChunkFrames;
            fluid_synth_write_float(synth_, frames, scratch_.data(), 0, 2, scratch_.data(), 1, 2);
            for (int i = 0; i < 2 * frames; i++) stereo[i] += scratch_[size_t(i)];
            stereo += 2 * frames;
            frameCount -= frames;
        }
        return true;
    }

    // Program changes wait for the channel's next note, so an instrument's samples are loaded
    // only once it is played: opening the device selects program 0 on all sixteen channels,
    // and a tune of four instruments need not carry a piano and a drum kit besides (19 MB).
    // A bank select applies a waiting change first, so every change takes the bank of its
    // time. Any thread (fluid_synth_* are thread-safe); samples load on the caller's.
    void programChange(int channel, int program) { pending_[channel].store(program); }
    void beforeNote(int channel) {
        int program = pending_[channel].exchange(-1);
        if (program >= 0) fluid_synth_program_change(synth_, channel, program);
    }

    std::mutex& openMutex() { return openMutex_; }
    bool& isOpen() { return open_; }

private:
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    std::vector<float> scratch_;
    static constexpr int kTailFrames = 3 * mixer::kRate;
    int silentFrames_ = 0;  // audio thread only
    std::atomic<int> pending_[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};  // waiting program, GM default 0; -1: none waiting
    std::mutex openMutex_;
    bool open_ = false;
};

// Never destroyed: it outlives every open, and the audio thread may pull it until the end.
Synthesizer& synthesizer() {
    static Synthesizer* instance = new Synthesizer;
    return *instance;
}

class SynthPort : public Port {
public:
    explicit SynthPort(Synthesizer& synth) : synth_(synth), fluid_(synth.synth()) {
        mixer::start();
        source_ = mixer::addSource([&synth](float* stereo, int frames) { return synth.render(stereo, frames); });
    }
    ~SynthPort() override {
        reset();
        mixer::removeSource(source_);
        std::lock_guard lock(synth_.openMutex());
        synth_.isOpen() = false;
    }

    void send(uint8_t status, uint8_t d1, uint8_t d2) override {
        int channel = status & 0x0F;
        switch (status & 0xF0) {
            case 0x80: fluid_synth_noteoff(fluid_, channel, d1); break;
            case 0x90:
                if (d2 == 0)
                    fluid_synth_noteoff(fluid_, channel, d1);
                else {
                    synth_.beforeNote(channel);
                    fluid_synth_noteon(fluid_, channel, d1, d2);
                    mixer::wake();  // the device may have been closed for the quiet
                }
                break;
            case 0xA0: fluid_synth_key_pressure(fluid_, channel, d1, d2); break;
            case 0xB0:
                if (d1 == 0 || d1 == 32) synth_.beforeNote(channel);  // bank select
                fluid_synth_cc(fluid_, channel, d1, d2);
                break;
            case 0xC0: synth_.programChange(channel, d1); break;
            case 0xD0: fluid_synth_channel_pressure(fluid_, channel, d1); break;
            case 0xE0: fluid_synth_pitch_bend(fluid_, channel, d1 | (d2 << 7)); break;
        }
    }

    void reset() override {
        for (int channel = 0; channel < 16; channel++) {
            fluid_synth_all_sounds_off(fluid_, channel);
            fluid_synth_cc(fluid_, channel, 121, 0);  // reset all controllers
            fluid_synth_pitch_bend(fluid_, channel, 0x2000);
        }
    }

private:
    Synthesizer& synth_;
    fluid_synth_t* fluid_;
    int source_ = 0;
};

}  // namespace

std::optional<Device> softwareSynthesizer() {
    std::optional<Soundfont> soundfont = findSoundfont();
    if (!soundfont) return std::nullopt;
    Device device;
    device.name = "Software Synthesizer";
    device.technology = MOD_SWSYNTH;
    device.voices = 256;
    device.notes = 256;
    device.open = [soundfont]() -> std::unique_ptr<Port> {
        Synthesizer& synth = synthesizer();
        std::lock_guard lock(synth.openMutex());
        // One output at a time: a second would render the same voices twice.
        if (synth.isOpen() || !synth.load(*soundfont)) return nullptr;
        synth.isOpen() = true;
        return std::make_unique<SynthPort>(synth);
    };
    return device;
}

}  // namespace platform::midi
