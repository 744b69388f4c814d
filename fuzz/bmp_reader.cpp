// Feeds arbitrary bytes to the readers of compiled-in resources: .bmp, .cur, .ico and the
// string table. Whatever the bytes, they must refuse or accept without reading outside them.
// The files in resources/ (bitmaps, EditCursor.cur, TWKIcon.ico, strings.txt) are good seeds:
//   mkdir corpus && cp resources/*.* resources/bitmaps/Dot*.bmp corpus/
//   build-fuzz/fuzz_bmp_reader -max_len=8192 corpus
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "platform/kernel/resources.h"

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
