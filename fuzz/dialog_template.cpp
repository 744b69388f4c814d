// Feeds arbitrary bytes to the dialog template reader: whatever they hold, it must read a
// template or refuse it without reading outside them. A template the program builds makes a
// good seed (the first 1 KB of the block BuildDialogTemplate returns for the About dialog):
//   build-fuzz/fuzz_dialog_template -max_len=4096 corpus
#include <cstddef>
#include <cstdint>

#include "platform/user/dialog_template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::dialogs::Template t;
    if (platform::dialogs::readTemplate(data, size, t).empty() && t.items.size() > size / 18) __builtin_trap();
    return 0;
}
