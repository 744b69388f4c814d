// The random source and the shuffle bag of the fill's opening sounds.
#include "colouring/RandomGen.h"

#include <cstring>

#include "platform/win32.h"
#include "state/ProgramState.h"

int SoundUsed[35];
RANDOM_GEN RandomGen;

static void ResetRandomGenState(void) {
    std::memset(SoundUsed, 0, sizeof SoundUsed);
    RandomGen = RANDOM_GEN();
}
static const int bRandomGenResetKept = KeepStateReset(ResetRandomGenState);

RANDOM_GEN::RANDOM_GEN() : nDraws(0), uState(1) { Reseed(); }

void RANDOM_GEN::Reseed() {
    uState = timeGetTime();
    nDraws = 0;
}

// A linear congruential generator whose 15 high bits of the low word are the result: the
// classic C library's generator, of our own writing.
int RANDOM_GEN::Next15() {
    uState = uState * 214013u + 2531011u;
    return int((uState >> 16) & 0x7FFF);
}

int RANDOM_GEN::Range(int lo, int hi) {
    if (++nDraws > 1000) Reseed();
    long long r;
    if (hi >= 32767) {
        long long first = Next15();
        r = (first << 15) | Next15();
    } else {
        r = Next15();
    }
    return lo + int(r % ((long long)hi - lo + 1));
}

int PickSoundId(int lo, int hi) {
    int i = RandomGen.Range(lo, hi);
    if (!SoundUsed[i]) {
        SoundUsed[i] = 1;
        return i;
    }
    int iStart = i;
    for (;;) {
        if (++i > hi) i = 1;
        if (i == iStart) {
            for (int& bUsed : SoundUsed) bUsed = 0;
            do {
                i = RandomGen.Range(lo, hi);
            } while (i == iStart);
        }
        if (!SoundUsed[i]) {
            SoundUsed[i] = 1;
            return i;
        }
    }
}
