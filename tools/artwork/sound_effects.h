// The program's sound effects, each as finished samples ready to be written.
#pragma once
#include "sound_synth.h"

namespace artwork::sound {

constexpr int kFillSounds = 34;  // ids 1..34: the opening sounds of a fill

struct Effect {
    Buffer samples;
    int bits;  // 8 or 16
};

// An opening sound of a fill: a short cheerful figure, id 1..34, each one different.
Effect makeFillSound(int id);

Effect makePourLoop();    // 35: repeats under a long fill
Effect makeSwishLoop();   // 36: repeats under a long clear
Effect makeClearSound();  // 37: the start of a clear
Effect makeClick();       // 38: a colour or family chosen
Effect makeUndo();        // 39: a fill or a clear taken back
Effect makeRedo();        // 40: and done again
Effect makeShutter();     // 41: the picture saved

}  // namespace artwork::sound
