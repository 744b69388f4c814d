// The real program's backend: an SDL2 window on X11, its input, cursors and audio device.
#pragma once
#include <memory>

#include "platform/backend/backend.h"

namespace platform {

std::unique_ptr<Backend> makeSdlBackend();

}  // namespace platform
