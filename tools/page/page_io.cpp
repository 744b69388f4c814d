/*
 * Moves pages between disk, memory and pictures. Reading hands a stdio file to ReadPageFrom
 * through two callbacks, then turns the decoded rows and colours into a Page that the PNG writer
 * and the line extraction both use. Line art and PNGs are each built completely in memory first
 * and then pass through one shared routine, which fills a temporary file and moves it to its final
 * name. Failures come back as result values, with a text in error on the writing side.
 */
#include "page_io.h"

#include <cairo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "page/PageFormat.h"
#include "page/PageImage.h"
#include "page/PaletteColors.h"
#include "page_writer.h"

namespace tintwellpage {
namespace {

// A short count at the end of the file is returned as it is; only a stream error gives -1.
LONG readFrom(void* context, LPVOID buffer, LONG bytes) {
    size_t n = std::fread(buffer, 1, size_t(bytes), static_cast<FILE*>(context));
    return std::ferror(static_cast<FILE*>(context)) ? -1 : LONG(n);
}

// Returns the new position from the start of the file, as a seek callback must, not fseek's zero.
// An origin other than FILE_END or FILE_CURRENT counts from the start, and a position above
// 0x7FFFFFFF is reported as -1.
LONG seekIn(void* context, LONG offset, int origin) {
    FILE* f = static_cast<FILE*>(context);
    int whence = origin == FILE_END ? SEEK_END : origin == FILE_CURRENT ? SEEK_CUR : SEEK_SET;
    if (std::fseek(f, offset, whence) != 0) return -1;
    long at = std::ftell(f);
    return at < 0 || at > 0x7FFFFFFFL ? -1 : LONG(at);
}

// The program's palette: what a 1-bit page shows once it is loaded.
std::vector<uint32_t> builtInColours() {
    std::vector<uint32_t> c(256, 0);
    for (int i = 0; i < PALETTE_COLOR_COUNT; ++i)
        c[size_t(i)] = uint32_t(PaletteColors[i][0]) << 16 | uint32_t(PaletteColors[i][1]) << 8 | PaletteColors[i][2];
    // Set after the loop so that index 255 is white whatever the table holds; indices the table
    // does not reach stay black.
    c[255] = 0xFFFFFF;
    return c;
}

WriteResult writeWhole(const std::string& path, const std::vector<uint8_t>& bytes, Overwrite overwrite,
                       std::string& error) {
    // lstat looks at a link itself and not at its target, so a symbolic link fails the regular
    // file test below. If nothing is found, or the folder is missing, the code goes on and mkstemp
    // reports the trouble.
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0) {
        if (overwrite == Overwrite::Keep) return WriteResult::Exists;
        if (!S_ISREG(st.st_mode)) {
            error = "it is there and is not a page file";
            return WriteResult::Failed;
        }
    }
    // The temporary file sits in the same folder because rename and link cannot cross file
    // systems. mkstemp writes the real name over the X's, so temp names the actual file from then
    // on.
    std::string temp = path + ".tmp-XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return WriteResult::Failed;
    }
    ::fchmod(fd, 0644);
    size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        // write may take only part of the bytes, so done moves on by what was accepted and the
        // next round sends the rest.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A return of 0 sets no errno, so a full disk is named instead.
            error = std::strerror(n == 0 ? ENOSPC : errno);
            ok = false;
        } else {
            done += size_t(n);
        }
    }
    // The bytes are forced to disk before the file gets its final name, so that name does not come
    // to stand for unsaved data.
    if (ok && ::fsync(fd) != 0) {
        error = std::strerror(errno);
        ok = false;
    }
    // The descriptor is closed even after a failure, but an earlier error text is kept.
    if (::close(fd) != 0 && ok) {
        error = std::strerror(errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return WriteResult::Failed;
    }
    if (overwrite == Overwrite::Replace) {
        if (std::rename(temp.c_str(), path.c_str()) == 0) return WriteResult::Written;
        error = std::strerror(errno);
        ::unlink(temp.c_str());
        return WriteResult::Failed;
    }
    // A link fails where the name is taken, at the moment of taking it.
    WriteResult result = WriteResult::Written;
    // On success the file has two names for a moment, and removing the temporary one leaves path
    // in place. On failure the same removal discards the data.
    if (::link(temp.c_str(), path.c_str()) != 0) {
        result = errno == EEXIST ? WriteResult::Exists : WriteResult::Failed;
        error = std::strerror(errno);
    }
    ::unlink(temp.c_str());
    return result;
}

}  // namespace

// page is changed only when the result is Ok; both refusals return before the first assignment.
ReadResult readPage(const std::string& path, Page& page) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return ReadResult::Missing;
    PAGE_SOURCE source = {f, readFrom, seekIn};
    BITMAPFILEHEADER bmf;
    PAGEINFO bmi;
    std::vector<uint8_t> bottomUp(PAGE_IMAGE_BYTES);
    const int ok = ReadPageFrom(&source, &bmf, &bmi, bottomUp.data());
    std::fclose(f);
    if (!ok) return ReadResult::Damaged;
    page.width = bmi.bmiHeader.biWidth;
    page.height = bmi.bmiHeader.biHeight;
    page.bitsPerPixel = bmi.bmiHeader.biBitCount;
    page.pixels.resize(size_t(page.width) * size_t(page.height));
    // The reader delivers the bottom row first, one byte per pixel with no padding, even for 1-bit
    // pages. With a height of 600, row 0 is copied from row 599.
    for (int y = 0; y < page.height; ++y)
        std::memcpy(page.pixels.data() + size_t(y) * size_t(page.width),
                    bottomUp.data() + size_t(page.height - 1 - y) * size_t(page.width), size_t(page.width));
    if (page.bitsPerPixel == 1) {
        page.colours = builtInColours();
    } else {
        page.colours.resize(256);
        for (int i = 0; i < 256; ++i)
            page.colours[size_t(i)] = uint32_t(bmi.bmiColors[i].rgbRed) << 16 | uint32_t(bmi.bmiColors[i].rgbGreen) << 8 |
                                      bmi.bmiColors[i].rgbBlue;
    }
    return ReadResult::Ok;
}

std::string refusalText(ReadResult result, const std::string& path) {
    if (result == ReadResult::Missing) return "The file " + path + " is missing.";
    if (result == ReadResult::Damaged) return "This is not a Tintwell page.";
    return std::string();
}

WriteResult writeLineArt(const std::string& path, const LineMask& mask, int width, int height, Overwrite overwrite,
                         std::string& error) {
    return writeWhole(path, artwork::page::encodePage(mask.pixels, width, height), overwrite, error);
}

// Pixel values index colours unchecked, so the page needs all 256 entries that readPage gives it.
// At scale 2, output columns 0 and 1 both take source column 0, and rows repeat likewise.
bool writePagePng(const std::string& path, const Page& page, int scale, std::string& error) {
    const int w = page.width * scale, h = page.height * scale;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        error = "the picture is too large";
        return false;
    }
    // Cairo requires a flush before its pixels are touched directly and mark_dirty afterwards, or
    // it may work from stale contents.
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < h; ++y) {
        // stride is in bytes and may exceed w * 4, so each row is found through it.
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        const uint8_t* src = page.pixels.data() + size_t(y / scale) * size_t(page.width);
        for (int x = 0; x < w; ++x) row[x] = page.colours[src[x / scale]];
    }
    cairo_surface_mark_dirty(image);
    // Written beside its name first, so a full disk leaves no broken picture behind.
    std::vector<uint8_t> png;
    cairo_status_t status = cairo_surface_write_to_png_stream(
        image,
        [](void* closure, const unsigned char* bytes, unsigned int length) {
            auto* out = static_cast<std::vector<uint8_t>*>(closure);
            out->insert(out->end(), bytes, bytes + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    // Released before the status is tested, so both outcomes free the surface; the encoded bytes
    // already live in png.
    cairo_surface_destroy(image);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(status);
        return false;
    }
    return writeWhole(path, png, Overwrite::Replace, error) == WriteResult::Written;
}

LineMask lineOf(const Page& page) {
    LineMask mask(page.width, page.height);
    // Mask and page share the same row order, so one index serves both.
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = page.pixels[i] == PIXEL_LINE;
    return mask;
}

}  // namespace tintwellpage
