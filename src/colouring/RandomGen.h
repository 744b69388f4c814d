// The random source for the fill's opening sound, and the shuffle bag that keeps the 34
// sounds from repeating before every one has been heard.
#pragma once

class RANDOM_GEN {
public:
    RANDOM_GEN();
    void Reseed();
    int Range(int lo, int hi);
    // One 15-bit result (0-32767).
    int Next15();

    int nDraws;

private:
    unsigned int uState;
};

extern RANDOM_GEN RandomGen;
extern int SoundUsed[35];

int PickSoundId(int lo, int hi);
