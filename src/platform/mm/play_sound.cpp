// PlaySoundA: WAVE images from memory on the one effect voice of the mix.
//
// The program plays straight from resource memory that lives for the whole run, so a decoded
// image is kept by its address and every later start costs a table look-up. A few slices of
// the image are kept with it: an address reused for a different image (a test's buffers) is
// decoded afresh rather than played stale.
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/service_reset.h"
#include "platform/mm/mixer.h"
#include "platform/mm/sound_voice.h"
#include "platform/mm/wave_decoder.h"
#include "platform/win32.h"

namespace platform::sound {
namespace {

constexpr size_t kFingerprintBytes = 64;

struct Decoded {
    std::vector<unsigned char> fingerprint;
    size_t extent = 0;  // bytes of the image that decoding read; 0 when it was refused
    bool valid = false;
    Clip clip;
};

struct CacheEntry {
    std::unique_ptr<Decoded> once;
    std::unique_ptr<Decoded> loop;
};

struct SoundService {
    std::mutex mutex;
    EffectVoice voice;
    int sourceId = 0;
    std::unordered_map<const void*, CacheEntry> cache;
    std::vector<std::unique_ptr<Decoded>> retired;  // replaced while perhaps still sounding
    std::vector<unsigned char> scratch;
};

// Never destroyed: the device's thread may still be rendering the voice while the process
// runs its exit handlers.
SoundService& service() {
    static SoundService* s = new SoundService;
    return *s;
}

// A few slices of the image that tell two images at one address apart: its start, middle and
// end, within the bytes that decoding it read (so never beyond the image). An image never
// decoded is known by its first four bytes alone.
void takeFingerprint(const unsigned char* bytes, size_t extent, std::vector<unsigned char>& out) {
    auto slice = [&](size_t from, size_t count) { out.insert(out.end(), bytes + from, bytes + from + count); };
    out.clear();
    slice(0, std::min(std::max<size_t>(extent, 4), kFingerprintBytes));
    if (extent > 4 * kFingerprintBytes) {
        slice(extent / 2, kFingerprintBytes);
        slice(extent - kFingerprintBytes, kFingerprintBytes);
    }
}

// Under the service mutex.
const Decoded& decoded(SoundService& s, const void* image, bool loop) {
    const auto* bytes = static_cast<const unsigned char*>(image);
    std::unique_ptr<Decoded>& slot = loop ? s.cache[image].loop : s.cache[image].once;
    if (slot) {
        takeFingerprint(bytes, slot->extent, s.scratch);
        if (slot->fingerprint == s.scratch) return *slot;
        s.retired.push_back(std::move(slot));
    }
    auto d = std::make_unique<Decoded>();
    std::string error;
    d->valid = wave::decodeWave(image, mixer::kRate, loop, d->clip.samples, d->extent, error);
    takeFingerprint(bytes, d->valid ? d->extent : 0, d->fingerprint);
    slot = std::move(d);
    return *slot;
}

void ensureSource(SoundService& s) {
    if (s.sourceId == 0) {
        s.sourceId = mixer::addSource([&s](float* stereo, int frames) { return s.voice.render(stereo, frames); });
    }
    mixer::start();
}


void resetService() {
    SoundService& s = service();
    std::lock_guard lock(s.mutex);
    if (s.sourceId != 0) mixer::removeSource(s.sourceId);
    s.sourceId = 0;
    s.voice.reset();
    s.cache.clear();
    s.retired.clear();
}

ServiceReset resetHook(resetService);

}  // namespace
}  // namespace platform::sound

BOOL PlaySoundA(LPCSTR pszSound, HMODULE hmod, DWORD fdwSound) {
    using platform::SoundCue;
    namespace sound = platform::sound;
    sound::SoundService& s = sound::service();
    uint64_t syncUntil = 0;
    {
        std::lock_guard lock(s.mutex);
        const bool loop = (fdwSound & SND_LOOP) != 0;
        if (platform::hasBackend())
            platform::backend().soundCued(!pszSound ? SoundCue::Stop : loop ? SoundCue::Loop : SoundCue::Play, pszSound);
        sound::ensureSource(s);
        if (!pszSound) {
            s.voice.stop();
            return TRUE;
        }
        // Names of files and system sounds are not something this program plays.
        if ((fdwSound & SND_MEMORY) == 0) {
            s.voice.stop();
            return FALSE;
        }
        const sound::Decoded& d = sound::decoded(s, pszSound, loop);
        if (!d.valid) {
            s.voice.stop();
            return FALSE;
        }
        s.voice.play(&d.clip, loop);
        platform::mixer::wake(platform::AudioLane::Effects);
        if ((fdwSound & SND_ASYNC) == 0 && !loop) {
            syncUntil = platform::clock::nowMicros() +
                        uint64_t(d.clip.samples.size()) * 1000000u / uint64_t(platform::mixer::kRate);
        }
    }
    if (syncUntil) platform::clock::sleepUntilMicros(syncUntil);
    return TRUE;
}
