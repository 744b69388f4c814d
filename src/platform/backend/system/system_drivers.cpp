// The system's drivers: each entry of the table is the one backend folder that drives that
// library, and this is the only place that names them all.
#include "platform/backend/system/system_drivers.h"

#include "platform/backend/alsa/alsa_seq.h"
#include "platform/backend/cairo/cairo_drivers.h"
#include "platform/backend/cups/cups_printing.h"
#include "platform/backend/fluidsynth/fluid_synth.h"
#include "platform/backend/fonts/freetype_fonts.h"
#include "platform/backend/sdl/sdl_wave_decoder.h"

namespace platform {

const Drivers& systemDrivers() {
    static const Drivers table = {
        .openFace = fonts::freetype::openFace,
        .encodePng = gdi::cairo::encodePng,
        .decodeWave = sdl::decodeWave,
        .softwareSynthesizer = midi::fluidsynth::softwareSynthesizer,
        .alsaPorts = midi::alsa::ports,
        .cupsQueues = printing::cups::queues,
        .cupsMediaSize = printing::cups::mediaSize,
        .cupsSubmit = printing::cups::submit,
        .createPdfWriter = printing::cairo::createPdfWriter,
    };
    return table;
}

}  // namespace platform
