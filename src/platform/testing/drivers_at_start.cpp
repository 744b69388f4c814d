// Every test, benchmark and fuzz program starts with the system's drivers handed over and no
// backend yet, as the real program has them once it has chosen its backend: fonts, PNG, WAVE,
// MIDI and printing work in a test that never resets the platform. resetPlatform then adds the
// headless backend. Linked whole into each of them (CMakeLists.txt), since nothing names it.
#include "platform/backend/backend.h"
#include "platform/backend/system/system_drivers.h"

namespace {

const bool handedOver = [] {
    platform::setBackend(nullptr, platform::systemDrivers());
    return true;
}();

}  // namespace
