// wave::decodeWave: the WAVE driver of the table handed over at setBackend; without one no
// sound decodes, and PlaySoundA says so.
#include "platform/mm/wave_decoder.h"

#include "platform/backend/backend.h"

namespace platform {

namespace wave {
bool decodeWave(const void* image, int rate, bool periodic, std::vector<float>& samples, size_t& extent,
                std::string& error) {
    auto entry = drivers().decodeWave;
    if (!entry) {
        extent = 0;
        error = "no WAVE decoder";
        return false;
    }
    return entry(image, rate, periodic, samples, extent, error);
}
}  // namespace wave

}  // namespace platform
