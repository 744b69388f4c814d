// The audio device on SDL2. Machines without a sound card are common here (containers, build
// servers, Xvfb sessions): ALSA refuses to open, and the program must go on as if it were
// playing. SDL's dummy driver does exactly that, consuming the mix at the real pace, so the
// fallback keeps every source behaving as it would with speakers attached. Where a sound server
// runs (PulseAudio, or PipeWire's pulse service) the stream goes to it directly (backend/pulse),
// at a fraction of what SDL's pulse driver costs in wakes.
#include "platform/backend/sdl/sdl_audio.h"

#include <SDL.h>
#include <alsa/asoundlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "platform/backend/pulse/pulse_audio.h"

#include "platform/kernel/language.h"

namespace platform::sdl {
namespace {

constexpr Uint16 kBufferFrames = 512;  // 11.6 ms at 44.1 kHz

struct AudioState {
    SDL_AudioDeviceID device = 0;
    AudioPull pull;
    int bufferFrames = 0;
    bool subsystemUp = false;
    bool onServer = false;  // the stream is libpulse's, not an SDL device
};
AudioState state;

void SDLCALL pullFromMix(void* userdata, Uint8* stream, int len) {
    auto* self = static_cast<AudioState*>(userdata);
    self->pull(AudioLane::Both, reinterpret_cast<int16_t*>(stream), len / int(2 * sizeof(int16_t)));
}

// Unless SDL_AUDIODRIVER names another driver (disk for tests, dummy, alsa, SDL's own
// pipewire), a running sound server is spoken to directly.
bool serverWanted() {
    const char* forced = std::getenv("SDL_AUDIODRIVER");
    return !forced || !*forced || std::strcmp(forced, "pulseaudio") == 0 || std::strcmp(forced, "pulse") == 0;
}

// ALSA writes its own complaints about a missing card to stderr; the one line below says it.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

bool openOn(const char* forcedDriver, int rate) {
    if (forcedDriver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, forcedDriver, SDL_HINT_OVERRIDE);
    bool up = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (forcedDriver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!up) return false;

    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = pullFromMix;
    want.userdata = &state;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants, so the mix always runs
    // at its own rate and format.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    state.device = id;
    state.bufferFrames = have.samples;
    state.subsystemUp = true;
    return true;
}

}  // namespace

int openAudioDevice(int rate, AudioPull pull) {
    closeAudioDevice();
    if (!pull || rate <= 0) return 0;
    // Stop pulling before static objects are torn down at exit, whoever forgets to close.
    static bool closeAtExit = (std::atexit(closeAudioDevice), true);
    (void)closeAtExit;
    if (serverWanted() && pulse::openDevice(rate, pull)) {
        state.onServer = true;
        state.bufferFrames = pulse::kRequestFrames;
        return rate;
    }
    state.pull = std::move(pull);
    snd_lib_error_set_handler(quietAlsa);
    if (!openOn(nullptr, rate)) {
        std::string line = language::withArgument(
            language::translate("platform", "no sound device (%s); playing silently"), SDL_GetError());
        std::fprintf(stderr, "tintwell: %s\n", line.c_str());
        if (!openOn("dummy", rate)) {
            state.pull = nullptr;
            return 0;
        }
    }
    SDL_PauseAudioDevice(state.device, 0);
    return rate;
}

void closeAudioDevice() {
    if (state.onServer) {
        pulse::closeDevice();
        state.onServer = false;
    }
    if (state.device != 0) {
        SDL_CloseAudioDevice(state.device);  // waits for a running callback to return
        state.device = 0;
    }
    if (state.subsystemUp) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        state.subsystemUp = false;
    }
    state.bufferFrames = 0;
    state.pull = nullptr;
}

int audioBufferFrames() { return state.device || state.onServer ? state.bufferFrames : 0; }

void resumeAudio(AudioLane lane) {
    if (state.onServer) pulse::resume(lane);
}

int longestPull(AudioLane lane) { return state.onServer ? pulse::longestPull(lane) : audioBufferFrames(); }

const char* audioDriverName() {
    if (state.onServer) return "pulseaudio";
    const char* name = state.device ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "";
}

}  // namespace platform::sdl
