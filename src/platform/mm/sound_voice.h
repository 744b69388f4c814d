// The one voice that sound effects play on: a decoded clip played once or looped, handed over
// from any thread and rendered on the audio thread. A new clip replaces the sounding one at
// once; the old one is faded out over a few milliseconds so the cut is not heard as a click.
#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform::sound {

// Mono float samples at the mix rate. Owned by the sound cache; a clip handed to the voice
// must stay alive until the voice has been reset or has been given another clip and rendered.
struct Clip {
    std::vector<float> samples;
};

class EffectVoice {
public:
    static constexpr int kFadeFrames = 176;  // 4 ms at 44.1 kHz

    // Any thread. Null stops the voice.
    void play(const Clip* clip, bool loop);
    void stop() { play(nullptr, false); }

    // Audio thread: adds the voice into interleaved stereo; false once nothing sounds. Never
    // blocks: a request that is being written while the audio thread looks is picked up on
    // the next pass.
    bool render(float* stereo, int frames);

    // Only while nothing renders: forgets every clip and request.
    void reset();

private:
    struct Request {
        const Clip* clip = nullptr;
        bool loop = false;
        uint64_t serial = 0;
    };
    struct Playing {
        const Clip* clip = nullptr;
        size_t position = 0;
        bool loop = false;
    };
    static void mix(Playing& p, float* stereo, int frames, int fadeFrom);

    std::mutex requestMutex_;
    Request request_;          // guarded by requestMutex_
    uint64_t applied_ = 0;     // audio thread only, from here down
    Playing current_;
    Playing fading_;
    int fadeLeft_ = 0;
};

}  // namespace platform::sound
