// Feeds arbitrary bytes to the page tool's picture reader and converter, as a file of its own
// (a memfd): whatever the bytes, the reader refuses them or gives a picture that fits the page,
// and the converter makes a page mask of the page's size from it. A small page keeps each run
// short; the converter's work is the same at any size. Seeds: small PNG, JPEG, GIF and SVG
// pictures (fuzz/corpus/picture_file).
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "converter.h"
#include "picture_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr int kPageW = 60, kPageH = 42;
    int fd = memfd_create("picture", MFD_CLOEXEC);
    if (fd < 0) return 0;
    if (write(fd, data, size) != ssize_t(size)) {
        close(fd);
        return 0;
    }
    tintwellpage::Picture picture;
    std::string error;
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    // Decoding a picture as large as the tool allows would take most of a second a run.
    constexpr long long kMaxPixels = 4LL * 1000 * 1000;
    if (tintwellpage::loadPicture(path, kPageW, kPageH, picture, error, kMaxPixels) == tintwellpage::LoadResult::Ok) {
        if (picture.colour.width < 1 || picture.colour.width > kPageW || picture.colour.height < 1 ||
            picture.colour.height > kPageH || picture.boxX + picture.colour.width > kPageW ||
            picture.boxY + picture.colour.height > kPageH)
            __builtin_trap();
        tintwellpage::Verdict verdict;
        const tintwellpage::LineMask mask =
            tintwellpage::convertPicture(picture, kPageW, kPageH, tintwellpage::ConvertSettings{}, verdict);
        if (mask.size() != size_t(kPageW) * kPageH) __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }
    close(fd);
    return 0;
}
