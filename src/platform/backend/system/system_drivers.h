// The drivers the real system offers, as one table for setBackend: the real program hands it
// over with the SDL backend, tests with the headless one.
#pragma once
#include "platform/backend/backend.h"

namespace platform {

const Drivers& systemDrivers();

}  // namespace platform
