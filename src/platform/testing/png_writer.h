// A small PNG writer for screenshots of surfaces (tests and the screen dump).
#pragma once
#include <string>

#include "platform/surface.h"

namespace platform {

bool writePng(const Surface& surface, const std::string& path);

}  // namespace platform
