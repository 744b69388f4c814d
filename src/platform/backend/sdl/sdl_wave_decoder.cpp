// SDL's WAVE reader on a read-only memory stream, then an SDL audio stream to reach the mix's
// rate and format. The image's own length comes from its RIFF header, because PlaySoundA is
// handed nothing but a pointer to resource memory.
#include "platform/backend/sdl/sdl_wave_decoder.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace platform::sdl {
namespace {

// Far beyond any sound effect, and small enough that a corrupt length cannot send the reader
// roaming through the whole address space.
constexpr uint32_t kMaxImageBytes = 64u << 20;

// More than the resampler holds back at the end of a flushed stream (512 frames measured).
constexpr int kTailPaddingFrames = 2048;

struct WavBuffer {
    Uint8* data = nullptr;
    Uint32 length = 0;
    ~WavBuffer() { SDL_FreeWAV(data); }
};

struct StreamDeleter {
    void operator()(SDL_AudioStream* s) const { SDL_FreeAudioStream(s); }
};

bool readImageLength(const void* image, uint32_t& length, std::string& error) {
    const auto* bytes = static_cast<const unsigned char*>(image);
    if (std::memcmp(bytes, "RIFF", 4) != 0) {
        error = "not a RIFF file";
        return false;
    }
    uint32_t body = uint32_t(bytes[4]) | uint32_t(bytes[5]) << 8 | uint32_t(bytes[6]) << 16 | uint32_t(bytes[7]) << 24;
    if (body < 4 || body > kMaxImageBytes - 8) {
        error = "RIFF length out of range";
        return false;
    }
    length = body + 8;
    return true;
}

}  // namespace

bool decodeWave(const void* image, int rate, bool periodic, std::vector<float>& samples, size_t& extent,
                std::string& error) {
    samples.clear();
    extent = 0;
    if (!image) {
        error = "no image";
        return false;
    }
    uint32_t length = 0;
    if (!readImageLength(image, length, error)) return false;

    SDL_RWops* rw = SDL_RWFromConstMem(image, int(length));
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec spec{};
    WavBuffer pcm;
    const bool loaded = SDL_LoadWAV_RW(rw, 0, &spec, &pcm.data, &pcm.length) != nullptr;
    if (!loaded) error = std::string("WAVE: ") + SDL_GetError();
    const Sint64 consumed = SDL_RWtell(rw);
    SDL_RWclose(rw);
    if (!loaded) return false;
    extent = consumed > 0 ? size_t(consumed) : 12;
    const int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    if (frameBytes <= 0 || spec.freq <= 0) {
        error = "WAVE: unusable sample format";
        return false;
    }
    const Uint32 frames = pcm.length / Uint32(frameBytes);
    if (frames == 0) return true;  // a valid, silent sound
    const Uint32 usedBytes = frames * Uint32(frameBytes);

    std::unique_ptr<SDL_AudioStream, StreamDeleter> stream(
        SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 1, rate));
    if (!stream) {
        error = std::string("conversion: ") + SDL_GetError();
        return false;
    }
    // A loop is converted as the middle copy of three, so the resampler sees the sound's own
    // end before its start and its start after its end, as it will be heard.
    const int copies = periodic ? 3 : 1;
    for (int i = 0; i < copies; ++i) {
        if (SDL_AudioStreamPut(stream.get(), pcm.data, int(usedBytes)) != 0) {
            error = std::string("conversion: ") + SDL_GetError();
            return false;
        }
    }
    // The stream keeps back the last few hundred frames even when flushed; silence behind the
    // sound pushes them out, and the output is cut to the sound's own length below.
    std::vector<Uint8> silence(size_t(kTailPaddingFrames) * size_t(frameBytes), spec.format == AUDIO_U8 ? 0x80 : 0x00);
    if (SDL_AudioStreamPut(stream.get(), silence.data(), int(silence.size())) != 0 ||
        SDL_AudioStreamFlush(stream.get()) != 0) {
        error = std::string("conversion: ") + SDL_GetError();
        return false;
    }
    std::vector<float> converted(size_t(SDL_AudioStreamAvailable(stream.get())) / sizeof(float));
    int got = SDL_AudioStreamGet(stream.get(), converted.data(), int(converted.size() * sizeof(float)));
    if (got < 0) {
        error = std::string("conversion: ") + SDL_GetError();
        return false;
    }
    converted.resize(size_t(got) / sizeof(float));

    // The stream's output is aligned with its input: source frame k lands at k * rate / freq.
    const size_t outFrames = size_t((uint64_t(frames) * uint64_t(rate) + uint64_t(spec.freq) / 2) / uint64_t(spec.freq));
    const size_t first = periodic ? outFrames : 0;
    if (converted.size() < first + outFrames) {
        error = "conversion: output shorter than the sound";
        return false;
    }
    samples.assign(converted.begin() + std::ptrdiff_t(first), converted.begin() + std::ptrdiff_t(first + outFrames));
    return true;
}

}  // namespace platform::sdl
