// Cursors and icons: images from the resources or the system's own, shown by the backend.
#pragma once
#include "platform/surface.h"
#include "platform/win32.h"

namespace platform {

// The icon's image (an empty surface for an unknown handle).
const Surface& iconSurface(HICON icon);
// The cursor last set with SetCursor (null before any).
HCURSOR currentCursor();

}  // namespace platform
