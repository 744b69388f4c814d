// The built-in General MIDI synthesizer: FluidSynth in this process, rendering into the mix's
// music lane as a mixer source.
//
// Implements: the synthesizer device (every channel message kind, reset = all sound off and
//   controllers reset), loaded once and kept for the rest of the run, so that reopening it on
//   reactivation costs only attaching it to the mixer again. It renders ahead of the device in
//   chunks of at least kChunkFrames and plays every message a chunk or the device's longest pull
//   of the music after it was sent, whichever is longer, at its own frame (timed_messages.h says
//   why); a reset is not delayed.
// Does not: open an audio driver of its own (the mixer pulls it), or load samples on the audio
//   thread: with dynamic sample loading an instrument's samples are read by the thread that
//   selects it (the program change), and the audio callback only renders and applies the
//   messages that have come due.
//
// Soundfont: the system's default GM soundfont (default-GM.sf2, Debian's alternatives link)
// first, then FluidR3_GM (fluid-soundfont-gm), then TimGM6mb (timgm6mb-soundfont). Without
// any, no device.
#include <fluidsynth.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/fluidsynth/fluid_synth.h"
#include "platform/backend/fluidsynth/timed_messages.h"
#include "platform/kernel/clock.h"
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

// Rendered at once: at least 93 ms. The tune rendered in real time, one run per wake with the
// thread asleep between, measured 3.0 % of a core in runs of 512 frames, 2.2 % in 2048 and 2.0 %
// in 4096 (1.7 % without the sleeps): the wakes' cold start, not the synthesis, made the
// difference. A run goes to the end of the device's request, or a chunk past its start when the
// request is shorter, and never further: so at any moment no more than the longer of a chunk and
// the longest request has been rendered past where the clock stands, and a message sent now
// sounds that much later (dueFrame), never too late for its frame.
constexpr int kChunkFrames = 4096;
constexpr int kRingFrames = kChunkFrames;  // reserved; a longer request grows it once

// Each MIDI channel plays on one of two synthesizer channels. A program change selects the new
// instrument on the idle one, on the sending thread (loading its samples there), and later notes
// go to that one, while notes still waiting in the queue keep the instrument of their time on
// the other. Every other message goes to both, so the two stay alike.
constexpr int kMidiChannels = 16;
constexpr uint8_t kResetMarker = 0xFF;  // in the queue where a reset was sent
constexpr int kDrumChannel = 9;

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
        trace::mark("loading the synthesizer's instruments");
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, quietLog, nullptr);
        settings_ = new_fluid_settings();
        if (settings_ == nullptr) return false;
        fluid_settings_setnum(settings_, "synth.sample-rate", mixer::kRate);
        fluid_settings_setnum(settings_, "synth.gain", soundfont.gain);
        fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
        fluid_settings_setint(settings_, "synth.cpu-cores", 1);
        fluid_settings_setint(settings_, "synth.midi-channels", 2 * kMidiChannels);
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
        fluid_synth_set_channel_type(synth, kMidiChannels + kDrumChannel, CHANNEL_TYPE_DRUM);
        synth_ = synth;
        trace::mark("synthesizer ready");
        return true;
    }

    fluid_synth_t* synth() { return synth_; }

    // The mixer calls this on the audio thread. Once no voice has sounded for a while (the
    // reverb's tail has died away too) and no message waits, there is nothing to hear, and the
    // synthesizer is not run: a program with no music playing costs no synthesis.
    bool render(float* stereo, int frameCount) {
        const int64_t position = rendered_ - ringCount_;
        clock_.pulled(position, frameCount, clock::nowMicros());
        if (resetsSeen_ != resetsSent_.load(std::memory_order_acquire)) applyReset();
        if (fluid_synth_get_active_voice_count(synth_) > 0 || !queue_.empty()) {
            silentFrames_ = 0;
        } else if (silentFrames_ >= kTailFrames) {
            rendered_ = position + frameCount;  // the silence counts as played
            ringCount_ = 0;
            return false;
        } else {
            silentFrames_ += frameCount;
        }
        const int64_t runEnd = position + (frameCount > kChunkFrames ? frameCount : kChunkFrames);
        while (frameCount > 0) {
            if (ringCount_ == 0) renderRun(int(runEnd - rendered_));
            const int frames = frameCount < ringCount_ ? frameCount : ringCount_;
            const float* from = ring_.data() + 2 * (runLength_ - ringCount_);
            for (int i = 0; i < 2 * frames; i++) stereo[i] += from[i];
            stereo += 2 * frames;
            ringCount_ -= frames;
            frameCount -= frames;
        }
        return true;
    }

    // Any thread: the frame a message sent now is to sound at.
    int64_t dueFrame() const {
        return clock_.frameAt(clock::nowMicros(), mixer::kRate) + std::max(kChunkFrames, mixer::longestMusicPull());
    }
    // The sender's thread (one at a time): queued for the audio thread, in order.
    void post(int64_t frame, uint8_t kind, int channel, uint8_t d1, uint8_t d2) {
        queue_.push(TimedMessage{frame, kind, uint8_t(channel), d1, d2});
    }
    // Queued for both synthesizer channels of a MIDI channel.
    void postToBoth(int64_t frame, uint8_t kind, int channel, uint8_t d1, uint8_t d2) {
        post(frame, kind, channel, d1, d2);
        post(frame, kind, channel + kMidiChannels, d1, d2);
    }
    // The synthesizer channel a MIDI channel's new notes go to.
    int playing(int channel) const { return channel + (twin_[channel] ? kMidiChannels : 0); }
    // Every note silenced and the controllers reset as soon as the audio thread next pulls,
    // without the delay, and whatever was sent before is dropped.
    void reset() {
        queue_.push(TimedMessage{0, kResetMarker, 0, 0, 0});
        resetsSent_.fetch_add(1, std::memory_order_release);
    }
    // Bank selects only matter to the next program change, which is made on this thread, so
    // they are applied here at once, to both channels.
    void bankSelect(int channel, uint8_t controller, uint8_t value) {
        fluid_synth_cc(synth_, channel, controller, value);
        fluid_synth_cc(synth_, channel + kMidiChannels, controller, value);
    }

    // Program changes wait for the channel's next note, so an instrument's samples are loaded
    // only once it is played: opening the device selects program 0 on all sixteen channels,
    // and a tune of four instruments need not carry a piano and a drum kit besides (19 MB).
    // A bank select applies a waiting change first, so every change takes the bank of its
    // time. Any thread (fluid_synth_* are thread-safe); samples load on the caller's.
    void programChange(int channel, int program) { pending_[channel].store(program); }
    void beforeNote(int channel) {
        int program = pending_[channel].exchange(-1);
        if (program < 0) return;
        twin_[channel] = !twin_[channel];
        fluid_synth_program_change(synth_, playing(channel), program);
    }

    std::mutex& openMutex() { return openMutex_; }
    bool& isOpen() { return open_; }

private:
    // Audio thread: the next run of 'length' frames, with the messages due in it applied at their
    // frames.
    void renderRun(int length) {
        if (ring_.size() < 2 * size_t(length)) ring_.resize(2 * size_t(length));
        const int64_t end = rendered_ + length;
        int at = 0;
        while (const TimedMessage* message = queue_.front()) {
            // A reset's marker waits for the next pull, which applies the reset before anything.
            if (message->frame >= end || message->kind == kResetMarker) break;
            const int64_t offset = message->frame - rendered_;
            const int upTo = offset < at ? at : int(offset);
            if (upTo > at) write(at, upTo - at);
            at = upTo;
            apply(*message);
            queue_.pop();
        }
        write(at, length - at);
        rendered_ = end;
        runLength_ = length;
        ringCount_ = length;
    }
    void write(int at, int frames) {
        float* out = ring_.data() + 2 * at;
        fluid_synth_write_float(synth_, frames, out, 0, 2, out, 1, 2);
    }
    void apply(const TimedMessage& m) {
        switch (m.kind) {
            case 0x80: fluid_synth_noteoff(synth_, m.channel, m.d1); break;
            case 0x90: fluid_synth_noteon(synth_, m.channel, m.d1, m.d2); break;
            case 0xA0: fluid_synth_key_pressure(synth_, m.channel, m.d1, m.d2); break;
            case 0xB0: fluid_synth_cc(synth_, m.channel, m.d1, m.d2); break;
            case 0xD0: fluid_synth_channel_pressure(synth_, m.channel, m.d1); break;
            case 0xE0: fluid_synth_pitch_bend(synth_, m.channel, m.d1 | (m.d2 << 7)); break;
        }
    }
    // Audio thread. What was rendered ahead and what was sent before the last reset go; what
    // was sent after it stays queued.
    void applyReset() {
        const uint32_t sent = resetsSent_.load(std::memory_order_acquire);
        while (resetsSeen_ != sent) {
            const TimedMessage* message = queue_.front();
            if (message == nullptr) {
                resetsSeen_ = sent;  // a marker that did not fit in a full queue
                break;
            }
            if (message->kind == kResetMarker) resetsSeen_++;
            queue_.pop();
        }
        for (int channel = 0; channel < 2 * kMidiChannels; channel++) {
            fluid_synth_all_sounds_off(synth_, channel);
            fluid_synth_cc(synth_, channel, 121, 0);  // reset all controllers
            fluid_synth_pitch_bend(synth_, channel, 0x2000);
        }
        rendered_ -= ringCount_;
        ringCount_ = 0;
    }

    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    static constexpr int kTailFrames = 3 * mixer::kRate;
    int silentFrames_ = 0;  // audio thread only
    // Audio thread only: the run rendered ahead (runLength_ frames), its last ringCount_ frames
    // still to be played, and the frames rendered in all (the synthesizer's own count, which
    // messages are stamped in).
    std::vector<float> ring_ = std::vector<float>(2 * kRingFrames);
    int runLength_ = 0;
    int ringCount_ = 0;
    int64_t rendered_ = 0;
    MessageQueue queue_;
    OutputClock clock_;
    std::atomic<uint32_t> resetsSent_{0};
    uint32_t resetsSeen_ = 0;  // audio thread only
    bool twin_[kMidiChannels] = {};  // the sender's: which of its two channels a MIDI channel plays on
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
    explicit SynthPort(Synthesizer& synth) : synth_(synth) {
        mixer::start();
        source_ = mixer::addSource([&synth](float* stereo, int frames) { return synth.render(stereo, frames); },
                                   AudioLane::Music);
    }
    ~SynthPort() override {
        reset();
        mixer::removeSource(source_);
        std::lock_guard lock(synth_.openMutex());
        synth_.isOpen() = false;
    }

    void send(uint8_t status, uint8_t d1, uint8_t d2) override {
        const int channel = status & 0x0F;
        const uint8_t kind = status & 0xF0;
        const int64_t due = synth_.dueFrame();
        switch (kind) {
            case 0x90:
                if (d2 == 0) {
                    synth_.postToBoth(due, 0x80, channel, d1, 0);
                    break;
                }
                synth_.beforeNote(channel);
                synth_.post(due, kind, synth_.playing(channel), d1, d2);
                mixer::wake(AudioLane::Music);  // the device may have been closed or paused for the quiet
                break;
            case 0xB0:
                if (d1 == 0 || d1 == 32) {
                    synth_.beforeNote(channel);
                    synth_.bankSelect(channel, d1, d2);
                } else {
                    synth_.postToBoth(due, kind, channel, d1, d2);
                }
                break;
            case 0xC0: synth_.programChange(channel, d1); break;
            case 0x80:
            case 0xA0:
            case 0xD0:
            case 0xE0: synth_.postToBoth(due, kind, channel, d1, d2); break;
        }
    }

    void reset() override { synth_.reset(); }

private:
    Synthesizer& synth_;
    int source_ = 0;
};

}  // namespace

namespace fluidsynth {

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

}  // namespace fluidsynth
}  // namespace platform::midi
