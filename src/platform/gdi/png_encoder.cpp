// gdi::encodePng: the PNG driver of the table handed over at setBackend; no PNG without one.
#include "platform/gdi/png_encoder.h"

#include "platform/backend/backend.h"

namespace platform {

namespace gdi {
bool encodePng(const Surface& picture, std::vector<uint8_t>& out) {
    auto entry = drivers().encodePng;
    return entry && entry(picture, out);
}
}  // namespace gdi

}  // namespace platform
