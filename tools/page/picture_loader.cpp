#include "picture_loader.h"

#include <cairo.h>
#include <fcntl.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <librsvg/rsvg.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include <zlib.h>

#include "image_ops.h"
#include "picture_header.h"
#include "png_reader.h"

namespace tintwellpage {
namespace {

// A drawing is this many times the page's size when it is drawn, before it is reduced.
constexpr int kDrawnScale = 2;
// What a drawing may hold before it is drawn: its text (a gzipped one unpacked), and its shapes.
// 200,000 circles take a quarter of a minute and half a gigabyte to draw; the busiest clip art
// holds a few thousand shapes.
constexpr size_t kMaxSvgBytes = 64u << 20;
constexpr size_t kMaxSvgElements = 50000;
// The header is looked for in this much of the file's start (a HEIF file's sizes lie in its
// meta box, after the list of its tiles).
constexpr size_t kHeaderBytes = 64u << 10;

const char kNotAFormat[] =
    "it is not a picture in a format this computer reads; save it as PNG or JPEG and try again";

bool isGzip(const std::vector<uint8_t>& bytes) { return bytes.size() >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b; }

// A gzipped file (an .svgz drawing) unpacked, up to kMaxSvgBytes.
bool gunzip(const std::vector<uint8_t>& packed, std::vector<uint8_t>& out, std::string& error) {
    z_stream z{};
    if (inflateInit2(&z, 15 + 16) != Z_OK) {
        error = "not enough memory to unpack the drawing";
        return false;
    }
    out.clear();
    z.next_in = const_cast<Bytef*>(packed.data());
    z.avail_in = uInt(packed.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        if (out.size() >= kMaxSvgBytes) {
            inflateEnd(&z);
            error = "the drawing unpacks to more than 64 MB";
            return false;
        }
        const size_t at = out.size();
        out.resize(std::min(kMaxSvgBytes, std::max<size_t>(at * 2, 1u << 16)));
        z.next_out = out.data() + at;
        z.avail_out = uInt(out.size() - at);
        rc = inflate(&z, Z_NO_FLUSH);
        out.resize(out.size() - z.avail_out);
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END) {
        error = "the gzipped file is damaged or cut short";
        return false;
    }
    return true;
}

// How many elements the drawing opens ('<' then a letter: no end tags, comments or
// declarations).
size_t elementCount(const std::vector<uint8_t>& bytes) {
    size_t n = 0;
    for (size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == '<' && std::isalpha(bytes[i + 1])) ++n;
    return n;
}

// A filter (a blur, a shadow, noise) can cost minutes on a large surface and never draws a
// line: every use of one is renamed to an attribute and a property nobody reads, the same
// length, so the drawing is drawn as if it had none.
void withoutFilters(std::vector<uint8_t>& bytes) {
    static const char kWord[] = "filter";
    for (size_t i = 0; i + 7 <= bytes.size(); ++i) {
        if (std::memcmp(&bytes[i], kWord, 6) != 0) continue;
        const uint8_t before = i ? bytes[i - 1] : ' ';
        size_t j = i + 6;
        while (j < bytes.size() && (bytes[j] == ' ' || bytes[j] == '\t' || bytes[j] == '\n' || bytes[j] == '\r')) ++j;
        const bool attribute = (before == ' ' || before == '\t' || before == '\n' || before == '\r') && j < bytes.size() &&
                               bytes[j] == '=';
        const bool property = (before == ';' || before == '"' || before == '\'' || before == ' ' || before == '{') &&
                              j < bytes.size() && bytes[j] == ':';
        if (attribute || property) bytes[i + 1] = 'x';
    }
}

bool looksLikeSvg(const std::vector<uint8_t>& bytes) {
    std::string start(reinterpret_cast<const char*>(bytes.data()), std::min<size_t>(bytes.size(), 1024));
    return start.find("<svg") != std::string::npos ||
           (start.find("<?xml") != std::string::npos && start.find("svg") != std::string::npos);
}

// The box a picture of w x h takes on the page, its proportions kept, centred.
void fitBox(double w, double h, int pageW, int pageH, Picture& out, int& fw, int& fh) {
    const double scale = std::min(pageW / w, pageH / h);
    fw = std::clamp(int(std::lround(w * scale)), 1, pageW);
    fh = std::clamp(int(std::lround(h * scale)), 1, pageH);
    out.boxX = (pageW - fw) / 2;
    out.boxY = (pageH - fh) / 2;
}

uint8_t luma(unsigned r, unsigned g, unsigned b) {
    return uint8_t((r * 2126u + g * 7152u + b * 722u + 5000u) / 10000u);
}

void takeError(GError*& gerror, const char* otherwise, std::string& error) {
    error = gerror ? gerror->message : otherwise;
    if (gerror) g_error_free(gerror);
    gerror = nullptr;
    while (!error.empty() && std::isspace((unsigned char)error.back())) error.pop_back();
}

// The drawing drawn into a box of fw x fh page pixels (the document laid out in 'viewport', in
// pixels kDrawnScale times the page's) and reduced into out.colour and out.ink.
bool drawSvg(RsvgHandle* handle, int fw, int fh, const RsvgRectangle& viewport, Picture& out, std::string& error) {
    const int sw = fw * kDrawnScale, sh = fh * kDrawnScale;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, sw, sh);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // Curves flattened to a quarter of a page pixel, not cairo's twentieth: a drawing of many
    // thousand shapes is drawn in half the time, and nothing on the page changes.
    cairo_set_tolerance(cr, 0.5);
    GError* gerror = nullptr;
    const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &gerror);
    cairo_destroy(cr);
    if (!ok) {
        cairo_surface_destroy(surface);
        takeError(gerror, "the SVG picture could not be drawn", error);
        return false;
    }
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    out.colour = {fw, fh, std::vector<uint8_t>(size_t(fw) * fh * 3)};
    out.ink = {fw, fh, std::vector<uint8_t>(size_t(fw) * fh)};
    out.drawn = true;
    // Each page pixel is the mean of its block; its ink halfway between that mean and the
    // block's darkest, so a hairline half a pixel wide stays dark.
    constexpr int n = kDrawnScale * kDrawnScale;
    for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x) {
            unsigned r = 0, g = 0, b = 0, darkest = 255;
            for (int dy = 0; dy < kDrawnScale; ++dy) {
                const uint32_t* row =
                    reinterpret_cast<const uint32_t*>(data + size_t(y * kDrawnScale + dy) * size_t(stride));
                for (int dx = 0; dx < kDrawnScale; ++dx) {
                    uint32_t p = row[x * kDrawnScale + dx];
                    unsigned pr = (p >> 16) & 0xFF, pg = (p >> 8) & 0xFF, pb = p & 0xFF;
                    r += pr;
                    g += pg;
                    b += pb;
                    darkest = std::min<unsigned>(darkest, luma(pr, pg, pb));
                }
            }
            uint8_t* c = &out.colour.pixels[(size_t(y) * fw + x) * 3];
            c[0] = uint8_t(r / n);
            c[1] = uint8_t(g / n);
            c[2] = uint8_t(b / n);
            out.ink.pixels[size_t(y) * fw + x] = uint8_t((luma(c[0], c[1], c[2]) + darkest + 1) / 2);
        }
    cairo_surface_destroy(surface);
    return true;
}

LoadResult loadSvg(std::vector<uint8_t>& bytes, int pageW, int pageH, Picture& out, std::string& error) {
    if (const size_t n = elementCount(bytes); n > kMaxSvgElements) {
        error = "the drawing has " + std::to_string(n) + " shapes, more than " + std::to_string(kMaxSvgElements);
        return LoadResult::TooLarge;
    }
    withoutFilters(bytes);
    GError* gerror = nullptr;
    // From memory, with no base file: the drawing can reach no other file.
    RsvgHandle* handle = rsvg_handle_new_from_data(bytes.data(), gsize(bytes.size()), &gerror);
    if (!handle) {
        takeError(gerror, "not an SVG picture", error);
        return LoadResult::Unreadable;
    }
    double w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w <= 0 || h <= 0) {
        gboolean hasW, hasH, hasBox;
        RsvgLength lw, lh;
        RsvgRectangle box;
        rsvg_handle_get_intrinsic_dimensions(handle, &hasW, &lw, &hasH, &lh, &hasBox, &box);
        if (hasBox && box.width > 0 && box.height > 0) {
            w = box.width;
            h = box.height;
        } else {
            w = pageW;
            h = pageH;
        }
    }
    int fw, fh;
    fitBox(w, h, pageW, pageH, out, fw, fh);
    if (!drawSvg(handle, fw, fh, {0, 0, double(fw * kDrawnScale), double(fh * kDrawnScale)}, out, error)) {
        g_object_unref(handle);
        return LoadResult::Unreadable;
    }
    // A small drawing on a large canvas is drawn again, sharp, its content filling the page; one
    // drawn to its own box, a little smaller, with a margin of paper round it.
    if (const ContentCrop crop = contentCrop(out.colour, pageW, pageH); crop.cut) {
        const int cw = std::clamp(int(std::lround(crop.width * crop.scale)), 1, pageW);
        const int ch = std::clamp(int(std::lround(crop.height * crop.scale)), 1, pageH);
        const double k = crop.scale * kDrawnScale;
        const RsvgRectangle viewport = {-crop.x * k, -crop.y * k, fw * k, fh * k};
        if (!drawSvg(handle, cw, ch, viewport, out, error)) {
            g_object_unref(handle);
            return LoadResult::Unreadable;
        }
        out.boxX = (pageW - cw) / 2;
        out.boxY = (pageH - ch) / 2;
    }
    g_object_unref(handle);
    return LoadResult::Ok;
}

// The raster picture behind 'name' (the open file, through /proc): its size is read from its
// header alone, so a picture too large is refused before a pixel is decoded; any other is
// decoded at twice its size on the page (whichever way up it turns out to be), which a JPEG
// does reduced.
LoadResult loadRaster(const std::string& name, const HeaderSize& header, int pageW, int pageH, Picture& out,
                      std::string& error, long long maxPixels) {
    long long w = 0, h = 0;
    if (header.format != HeaderFormat::Other && !header.known) {
        error = "its header gives no size: the file is damaged";
        return LoadResult::Unreadable;
    }
    // HEIF's decoder learns the size only when it has decoded everything: its header says it.
    GdkPixbufFormat* format = nullptr;
    if (header.format == HeaderFormat::Heif) {
        w = header.width;
        h = header.height;
    } else {
        int fw = 0, fh = 0;
        format = gdk_pixbuf_get_file_info(name.c_str(), &fw, &fh);
        w = fw;
        h = fh;
    }
    if (header.format == HeaderFormat::Other && !format) {
        error = kNotAFormat;
        return LoadResult::Unreadable;
    }
    if (header.known && header.width * header.height > w * h) w = header.width, h = header.height;
    if (w > 0 && h > 0 && w * h > maxPixels) {
        error = tooLargeText(w, h, maxPixels);
        return LoadResult::TooLarge;
    }
    int askW = 2 * pageW, askH = 2 * pageH;
    if (w > 0 && h > 0) {
        const double fit = std::max(std::min(double(pageW) / w, double(pageH) / h),
                                    std::min(double(pageW) / h, double(pageH) / w));
        const double scale = std::min(1.0, 2 * fit);
        askW = std::max(1, int(std::lround(w * scale)));
        askH = std::max(1, int(std::lround(h * scale)));
    }
    GError* gerror = nullptr;
    GdkPixbuf* raw = gdk_pixbuf_new_from_file_at_scale(name.c_str(), askW, askH, TRUE, &gerror);
    if (!raw) {
        // A format known by its header whose decoder is not installed.
        const bool noDecoder = gerror && gerror->domain == GDK_PIXBUF_ERROR && gerror->code == GDK_PIXBUF_ERROR_UNKNOWN_TYPE;
        takeError(gerror, "not a picture", error);
        if (noDecoder) error = kNotAFormat;
        return LoadResult::Unreadable;
    }
    // A photo from a phone says which way up it was taken.
    GdkPixbuf* picture = gdk_pixbuf_apply_embedded_orientation(raw);
    g_object_unref(raw);
    if (!picture) {
        error = "not enough memory for the picture";
        return LoadResult::Unreadable;
    }
    int fw, fh;
    fitBox(gdk_pixbuf_get_width(picture), gdk_pixbuf_get_height(picture), pageW, pageH, out, fw, fh);
    // Scaled (bilinear averages every source pixel when it reduces) and laid on white, so
    // transparent parts are paper.
    GdkPixbuf* fitted =
        gdk_pixbuf_composite_color_simple(picture, fw, fh, GDK_INTERP_BILINEAR, 255, 8, 0xFFFFFF, 0xFFFFFF);
    g_object_unref(picture);
    if (!fitted) {
        error = "not enough memory to scale the picture";
        return LoadResult::Unreadable;
    }
    out.colour = {fw, fh, std::vector<uint8_t>(size_t(fw) * fh * 3)};
    out.ink = {fw, fh, std::vector<uint8_t>(size_t(fw) * fh)};
    const int channels = gdk_pixbuf_get_n_channels(fitted), rowstride = gdk_pixbuf_get_rowstride(fitted);
    const guchar* src = gdk_pixbuf_read_pixels(fitted);
    for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x) {
            const guchar* p = src + size_t(y) * size_t(rowstride) + size_t(x) * size_t(channels);
            uint8_t* c = &out.colour.pixels[(size_t(y) * fw + x) * 3];
            c[0] = p[0];
            c[1] = p[1];
            c[2] = p[2];
            out.ink.pixels[size_t(y) * fw + x] = luma(p[0], p[1], p[2]);
        }
    g_object_unref(fitted);
    return LoadResult::Ok;
}

// The file opened so that a fifo or a device never blocks and is refused.
int openPicture(const std::string& path, struct stat& st, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "it is not a file";
        return -1;
    }
    if (st.st_size == 0) {
        ::close(fd);
        error = "the file is empty";
        return -1;
    }
    return fd;
}

bool readAll(int fd, size_t size, std::vector<uint8_t>& bytes) {
    bytes.resize(size);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    bytes.resize(done);
    return done > 0;
}

// gdk-pixbuf shows a PNG cut short (half a download) as far as it goes, without an error: such a
// page would lose the rest of the picture.
bool cutShortPng(int fd, const std::vector<uint8_t>& head, size_t size) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (head.size() < 8 || std::memcmp(head.data(), kSignature, 8) != 0) return false;
    uint8_t tail[64];
    const size_t n = std::min(size, sizeof tail);
    if (::pread(fd, tail, n, off_t(size - n)) != ssize_t(n)) return true;
    for (size_t i = 0; i + 4 <= n; ++i)
        if (std::memcmp(tail + i, "IEND", 4) == 0) return false;
    return true;
}

}  // namespace

std::string tooLargeText(long long w, long long h, long long maxPixels) {
    return "it is " + std::to_string(w) + "x" + std::to_string(h) + " pixels, more than " +
           std::to_string(maxPixels / 1000000) + " megapixels";
}

LoadResult loadPicture(const std::string& path, int pageW, int pageH, Picture& out, std::string& error,
                       long long maxPixels) {
    struct stat st;
    int fd = openPicture(path, st, error);
    if (fd < 0) return LoadResult::Unreadable;
    if (st.st_size > kMaxPictureBytes) {
        ::close(fd);
        error = "the file is larger than 256 MB";
        return LoadResult::TooLarge;
    }
    std::vector<uint8_t> head;
    LoadResult r;
    if (!readAll(fd, std::min<size_t>(size_t(st.st_size), kHeaderBytes), head)) {
        error = std::strerror(errno);
        r = LoadResult::Unreadable;
    } else if (isGzip(head) || looksLikeSvg(head)) {
        std::vector<uint8_t> bytes, unpacked;
        if (!readAll(fd, size_t(st.st_size), bytes)) {
            error = std::strerror(errno);
            r = LoadResult::Unreadable;
        } else if (isGzip(bytes) && !gunzip(bytes, unpacked, error)) {
            r = LoadResult::Unreadable;
        } else if (isGzip(bytes) && !looksLikeSvg(unpacked)) {
            error = kNotAFormat;
            r = LoadResult::Unreadable;
        } else {
            r = loadSvg(isGzip(bytes) ? unpacked : bytes, pageW, pageH, out, error);
        }
    } else if (PngRead png = readPngReduced(fd, pageW, pageH, maxPixels, out, error); png != PngRead::NotForUs) {
        r = png == PngRead::Done ? LoadResult::Ok : png == PngRead::TooLarge ? LoadResult::TooLarge : LoadResult::Unreadable;
    } else {
        // The decoders read the file already opened and checked, never the name again.
        const HeaderSize header = readHeaderSize(head.data(), head.size());
        r = loadRaster("/proc/self/fd/" + std::to_string(fd), header, pageW, pageH, out, error, maxPixels);
        if (r == LoadResult::Ok && cutShortPng(fd, head, size_t(st.st_size))) {
            error = "the file is cut short (a PNG picture ends with its IEND chunk)";
            r = LoadResult::Unreadable;
        }
    }
    ::close(fd);
    return r;
}

}  // namespace tintwellpage
