// The volume the program sets for what it plays, as the level of the whole mix.
#include <algorithm>

#include "platform/mm/mixer.h"
#include "platform/win32.h"

MMRESULT waveOutSetVolume(HWAVEOUT hwo, DWORD dwVolume) {
    if (hwo) return MMSYSERR_INVALHANDLE;
    const DWORD louder = std::max(dwVolume & 0xFFFF, dwVolume >> 16);
    platform::mixer::setVolume(float(louder) / 65535.0f);
    return MMSYSERR_NOERROR;
}
