// Writes resources/waves/01.wav ... 41.wav and registers each as a WAVE resource by number.
#include <cstdio>
#include <string>

#include "artwork.h"
#include "sound_effects.h"
#include "sound_wav_writer.h"

namespace artwork {

void generateSounds(const Output& out) {
    using namespace sound;
    for (int id = 1; id <= 41; ++id) {
        // The chain has to cover every id of the loop, since whatever is left over becomes the
        // shutter.
        Effect effect = id <= kFillSounds ? makeFillSound(id)
                        : id == 35        ? makePourLoop()
                        : id == 36        ? makeSwishLoop()
                        : id == 37        ? makeClearSound()
                        : id == 38        ? makeClick()
                        : id == 39        ? makeUndo()
                        : id == 40        ? makeRedo()
                                          : makeShutter();
        // The seed differs from sound to sound but not from run to run, so the 8-bit files get
        // unlike dither yet can be reproduced.
        std::vector<uint8_t> file = encodeWave(effect.samples, effect.bits, uint64_t(1000 + id));
        char name[16];
        std::snprintf(name, sizeof name, "waves/%02d.wav", id);
        writeFile(out.resources + "/" + name, file.data(), file.size());
        // The resource number has no leading zero: sound 5 is registered as "5" but lies in
        // waves/05.wav.
        addResource("WAVE", std::to_string(id), name);
    }
}

}  // namespace artwork
