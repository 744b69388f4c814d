// Arbitrary bytes as the settings file: ReadSettings must take them or leave the defaults without
// reading outside its buffer, and what it takes must be one of the two choices. (Writing, with
// its flushes to disk, is left to the unit tests: it would slow every run a hundredfold.)
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/testing/testing.h"
#include "state/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = false;
    if (!ready) {
        platform::testing::resetPlatform();
        char folder[] = "/tmp/tw-fuzz-settings-XXXXXX";
        if (!mkdtemp(folder) || chdir(folder) != 0)
            std::abort();
        ready = true;
    }
    FILE* f = std::fopen(SETTINGS_FILE, "wb");
    if (!f)
        std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    bMusicOn = 1;
    ReadSettings();
    if (bMusicOn != 0 && bMusicOn != 1)
        std::abort();
    return 0;
}
