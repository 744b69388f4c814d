#include "picture_loader.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace tintwellpage {
namespace {

bool looksLikeSvg(const std::string& path) {
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (lower.size() >= 4 && (lower.compare(lower.size() - 4, 4, ".svg") == 0)) return true;
    std::ifstream in(path, std::ios::binary);
    char head[256] = {};
    in.read(head, sizeof head - 1);
    std::string start(head, size_t(in.gcount()));
    return start.find("<svg") != std::string::npos || (start.rfind("<?xml", 0) == 0 && start.find("svg") != std::string::npos);
}

// Luminance of the cairo surface, white where nothing was drawn.
void greyFromSurface(cairo_surface_t* surface, GreyImage& out) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    out.width = w;
    out.height = h;
    out.pixels.assign(size_t(w) * size_t(h), 255);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            double r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            out.pixels[size_t(y) * w + x] = uint8_t(std::lround(0.2126 * r + 0.7152 * g + 0.0722 * b));
        }
    }
}

// The GError's message (or `otherwise` without one) into `error`; the GError is freed.
void takeError(GError*& gerror, const char* otherwise, std::string& error) {
    error = gerror ? gerror->message : otherwise;
    if (gerror) g_error_free(gerror);
    gerror = nullptr;
}

cairo_surface_t* whitePage(int w, int h, cairo_t*& cr) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    return surface;
}

bool loadSvg(const std::string& path, int w, int h, GreyImage& out, std::string& error) {
    GError* gerror = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &gerror);
    if (!handle) {
        takeError(gerror, "not an SVG picture", error);
        return false;
    }
    cairo_t* cr = nullptr;
    cairo_surface_t* surface = whitePage(w, h, cr);
    // The whole document fitted into the page, its proportions kept, centred.
    RsvgRectangle viewport = {0, 0, double(w), double(h)};
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &gerror);
    if (!ok) {
        takeError(gerror, "the SVG picture could not be drawn", error);
    } else {
        greyFromSurface(surface, out);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return ok;
}

bool loadRaster(const std::string& path, int w, int h, GreyImage& out, std::string& error) {
    GError* gerror = nullptr;
    GdkPixbuf* raw = gdk_pixbuf_new_from_file(path.c_str(), &gerror);
    if (!raw) {
        takeError(gerror, "not a picture", error);
        return false;
    }
    // A photo from a phone says which way up it was taken.
    GdkPixbuf* picture = gdk_pixbuf_apply_embedded_orientation(raw);
    g_object_unref(raw);
    const int pw = gdk_pixbuf_get_width(picture), ph = gdk_pixbuf_get_height(picture);
    const double scale = std::min(double(w) / pw, double(h) / ph);
    const int fw = std::clamp(int(std::lround(pw * scale)), 1, w), fh = std::clamp(int(std::lround(ph * scale)), 1, h);
    // Scaled with the best filter and laid on white, so transparent parts are paper.
    GdkPixbuf* fitted = gdk_pixbuf_composite_color_simple(picture, fw, fh, GDK_INTERP_HYPER, 255, 8, 0xFFFFFF, 0xFFFFFF);
    g_object_unref(picture);
    if (!fitted) {
        error = "not enough memory to scale the picture";
        return false;
    }
    cairo_t* cr = nullptr;
    cairo_surface_t* surface = whitePage(w, h, cr);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int x0 = (w - fw) / 2, y0 = (h - fh) / 2;
    const int channels = gdk_pixbuf_get_n_channels(fitted), rowstride = gdk_pixbuf_get_rowstride(fitted);
    const guchar* src = gdk_pixbuf_read_pixels(fitted);
    for (int y = 0; y < fh; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y + y0) * size_t(stride));
        for (int x = 0; x < fw; ++x) {
            const guchar* p = src + size_t(y) * size_t(rowstride) + size_t(x) * size_t(channels);
            row[x + x0] = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        }
    }
    cairo_surface_mark_dirty(surface);
    greyFromSurface(surface, out);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    g_object_unref(fitted);
    return true;
}

}  // namespace

bool loadPicture(const std::string& path, int w, int h, GreyImage& out, std::string& error) {
    std::ifstream probe(path, std::ios::binary);
    if (!probe) {
        error = "cannot open it";
        return false;
    }
    return looksLikeSvg(path) ? loadSvg(path, w, h, out, error) : loadRaster(path, w, h, out, error);
}

}  // namespace tintwellpage
