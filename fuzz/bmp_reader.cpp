// Feeds arbitrary bytes to the readers of compiled-in resources: .bmp, .cur, .ico and the
// string table. Whatever the bytes, they must refuse or accept without reading outside them.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "platform/resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::Surface image;
    int bits = 0, hotX = 0, hotY = 0;
    if (!platform::readBmp(data, size, image, bits) && (image.width <= 0 || image.height <= 0)) __builtin_trap();
    platform::readIconFile(data, size, true, image, hotX, hotY);
    platform::readIconFile(data, size, false, image, hotX, hotY);
    std::map<unsigned, std::string> strings;
    platform::readStringTable(data, size, strings);
    return 0;
}
