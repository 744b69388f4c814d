#include "png_reader.h"

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <vector>

namespace tintwellpage {
namespace {

struct Source {
    int fd;
    off_t at;
};

void readFromFd(png_structp png, png_bytep data, png_size_t length) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    size_t done = 0;
    while (done < length) {
        ssize_t n = ::pread(source->fd, data + done, length - done, source->at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) png_error(png, "the file is cut short");
        done += size_t(n);
        source->at += n;
    }
}

void onError(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    *error = message;
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

uint8_t luma(unsigned r, unsigned g, unsigned b) {
    return uint8_t((r * 2126u + g * 7152u + b * 722u + 5000u) / 10000u);
}

}  // namespace

PngRead readPngReduced(int fd, int pageW, int pageH, long long maxPixels, Picture& out, std::string& error) {
    uint8_t signature[8];
    if (::pread(fd, signature, 8, 0) != 8 || png_sig_cmp(signature, 0, 8) != 0) return PngRead::NotForUs;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, onError, onWarning);
    if (!png) return PngRead::NotForUs;
    png_infop info = png_create_info_struct(png);
    Source source{fd, 0};
    // Everything that lives across the jump is made before it; libpng's frames are all that a
    // jump passes over.
    std::vector<uint8_t> row;
    std::vector<uint32_t> sums;
    std::vector<uint32_t> counts;
    PngRead result = PngRead::Broken;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return result;
    }
    png_set_read_fn(png, &source, readFromFd);
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_set_chunk_malloc_max(png, 16u << 20);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if ((long long)w * h > maxPixels) {
        error = tooLargeText(w, h, maxPixels);
        png_destroy_read_struct(&png, &info, nullptr);
        return PngRead::TooLarge;
    }
    const double scale = std::min(double(pageW) / w, double(pageH) / h);
    // Interlaced pictures come in passes, and small ones are enlarged: gdk-pixbuf's, both.
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE || scale >= 1) {
        png_destroy_read_struct(&png, &info, nullptr);
        return PngRead::NotForUs;
    }
    // Whatever the PNG holds, 8-bit red, green, blue and alpha.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);

    const int fw = std::clamp(int(std::lround(w * scale)), 1, pageW);
    const int fh = std::clamp(int(std::lround(h * scale)), 1, pageH);
    out.boxX = (pageW - fw) / 2;
    out.boxY = (pageH - fh) / 2;
    out.colour = {fw, fh, std::vector<uint8_t>(size_t(fw) * fh * 3, 255)};
    out.ink = {fw, fh, std::vector<uint8_t>(size_t(fw) * fh, 255)};
    row.resize(png_get_rowbytes(png, info));
    sums.assign(size_t(fw) * 3, 0);
    counts.assign(size_t(fw), 0);
    // Each page pixel is the mean of the pixels on it, taken in as their rows come.
    std::vector<int> column(w);
    for (png_uint_32 x = 0; x < w; ++x) column[x] = std::min(fw - 1, int((unsigned long long)x * fw / w));
    int current = 0;
    auto emit = [&] {
        for (int x = 0; x < fw; ++x) {
            uint8_t* c = &out.colour.pixels[(size_t(current) * fw + x) * 3];
            if (counts[size_t(x)])
                for (int k = 0; k < 3; ++k) c[k] = uint8_t(sums[size_t(x) * 3 + k] / counts[size_t(x)]);
            out.ink.pixels[size_t(current) * fw + x] = luma(c[0], c[1], c[2]);
        }
        std::fill(sums.begin(), sums.end(), 0);
        std::fill(counts.begin(), counts.end(), 0);
    };
    for (png_uint_32 y = 0; y < h; ++y) {
        png_read_row(png, row.data(), nullptr);
        const int target = std::min(fh - 1, int((unsigned long long)y * fh / h));
        if (target != current) {
            emit();
            current = target;
        }
        for (png_uint_32 x = 0; x < w; ++x) {
            const uint8_t* p = &row[size_t(x) * 4];
            const unsigned a = p[3];
            uint32_t* s = &sums[size_t(column[x]) * 3];
            if (a == 255)
                for (int k = 0; k < 3; ++k) s[k] += p[k];
            else
                for (int k = 0; k < 3; ++k) s[k] += (p[k] * a + 255 * (255 - a) + 127) / 255;
            ++counts[size_t(column[x])];
        }
    }
    emit();
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return PngRead::Done;
}

}  // namespace tintwellpage
