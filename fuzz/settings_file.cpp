// Arbitrary bytes as a settings file, the user's and the system's (with its [fixed] part): the
// reader must take them or pass them over without reading outside its buffer, and every value
// it takes must be one its setting allows. (Writing, with its flushes to disk, is left to the
// unit tests: it would slow every run a hundredfold.)
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/testing/testing.h"
#include "state/Settings.h"

static void CheckValues(void)
{
    for (int i = 0; i < SETTING_COUNT; i++) {
        const SETTING& s = Settings[i];
        if (s.iKind == KIND_SWITCH || s.iKind == KIND_NUMBER) {
            int v = *(int*)s.lpValue;
            if (v < s.iMin || v > s.iMax)
                std::abort();
        } else if (s.iKind == KIND_SECONDS) {
            int v = *(int*)s.lpValue;
            if (v != 0 && (v < s.iMin || v > s.iMax))
                std::abort();
        } else if (s.iKind == KIND_LANGUAGE) {
            if (std::strlen((char*)s.lpValue) >= LANGUAGE_TAG_SIZE)
                std::abort();
        } else if (s.iKind == KIND_FOLDER) {
            const char* p = (char*)s.lpValue;
            if (std::strlen(p) >= MAX_PATH || (p[0] && p[0] != '/'))
                std::abort();
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = false;
    if (!ready) {
        platform::testing::resetPlatform();
        static char folder[] = "/tmp/tw-fuzz-settings-XXXXXX";
        if (!mkdtemp(folder) || chdir(folder) != 0)
            std::abort();
        // The reader names every bad line on stderr; the runs close it (-close_fd_mask=2), and
        // libFuzzer and the sanitizers report on a copy of it.
        std::atexit([] {
            std::remove(SETTINGS_FILE);
            rmdir(folder);
        });
        ready = true;
    }
    FILE* f = std::fopen(SETTINGS_FILE, "wb");
    if (!f)
        std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    ResetSettings();
    ReadSettingsFile(SETTINGS_FILE, 1);
    CheckValues();
    ReadSettings();
    CheckValues();
    return 0;
}
