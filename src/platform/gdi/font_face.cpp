// fonts::openFace: the fonts driver of the table handed over at setBackend; no face without one.
#include "platform/gdi/font_face.h"

#include <memory>

#include "platform/backend/backend.h"
#include "platform/win32.h"

namespace platform {

namespace fonts {
std::shared_ptr<FontFace> openFace(const LOGFONTA& logfont) {
    auto entry = drivers().openFace;
    return entry ? entry(logfont) : nullptr;
}
}  // namespace fonts

}  // namespace platform
