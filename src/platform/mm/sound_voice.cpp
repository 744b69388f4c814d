// The effect voice's two sides: play() hands a clip over under a short lock from any thread,
// render() picks it up on the audio thread without ever waiting, cross-fading the old clip out.
#include "platform/mm/sound_voice.h"

namespace platform::sound {

void EffectVoice::play(const Clip* clip, bool loop) {
    std::lock_guard lock(requestMutex_);
    request_.clip = clip;
    request_.loop = loop;
    ++request_.serial;
}

bool EffectVoice::render(float* stereo, int frames) {
    bool pending = true;  // a request being written now is taken on the next pass
    if (requestMutex_.try_lock()) {
        pending = false;
        Request r = request_;
        requestMutex_.unlock();
        if (r.serial != applied_) {
            applied_ = r.serial;
            if (current_.clip) {
                fading_ = current_;
                fadeLeft_ = kFadeFrames;
            }
            current_ = Playing{r.clip, 0, r.loop};
            if (current_.clip && current_.clip->samples.empty()) current_.clip = nullptr;
        }
    }
    if (fading_.clip) {
        mix(fading_, stereo, frames < fadeLeft_ ? frames : fadeLeft_, fadeLeft_);
        fadeLeft_ -= frames;
        if (fadeLeft_ <= 0) fading_.clip = nullptr;
    }
    if (current_.clip) mix(current_, stereo, frames, 0);
    return pending || current_.clip != nullptr || fading_.clip != nullptr;
}

// fadeFrom > 0: the gain falls linearly from fadeFrom/kFadeFrames towards zero, one step a frame.
void EffectVoice::mix(Playing& p, float* stereo, int frames, int fadeFrom) {
    const std::vector<float>& s = p.clip->samples;
    const size_t length = s.size();
    for (int i = 0; i < frames; ++i) {
        if (p.position >= length) {
            if (!p.loop) {
                p.clip = nullptr;
                return;
            }
            p.position = 0;  // the loop's seam: the next sample is the first, no gap
        }
        float v = s[p.position++];
        if (fadeFrom > 0) v *= float(fadeFrom - i) / float(kFadeFrames);
        stereo[2 * i] += v;
        stereo[2 * i + 1] += v;
    }
}

void EffectVoice::reset() {
    std::lock_guard lock(requestMutex_);
    request_ = Request{};
    applied_ = 0;
    current_ = Playing{};
    fading_ = Playing{};
    fadeLeft_ = 0;
}

}  // namespace platform::sound
