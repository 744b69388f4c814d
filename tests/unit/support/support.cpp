// The helpers every unit test shares: temporary folders, a stand-in main window, the paths of
// committed files and PNG screenshots of surfaces.
#include "support.h"

#include <cairo.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

TempDir::TempDir() {
    char tmpl[] = "/tmp/tintwell-test-XXXXXX";
    char* made = mkdtemp(tmpl);
    path_ = made ? made : "/tmp";
    previous_ = std::filesystem::current_path().string();
    std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string sourcePath(const std::string& relative) {
#ifdef TW_SOURCE_DIR
    return std::string(TW_SOURCE_DIR) + "/" + relative;
#else
    return relative;
#endif
}

HWND makeMainWindow(WNDPROC proc, const char* className) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = className;
    RegisterClassA(&wc);
    return CreateWindowExA(0, className, "", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr, wc.hInstance,
                           nullptr);
}

bool savePng(const platform::Surface& surface, const std::string& path) {
    if (surface.width <= 0 || surface.height <= 0) return false;
    // Surface pixels are 0x00RRGGBB words, which is cairo's RGB24 layout row by row.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, surface.width, surface.height);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return false;
    }
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < surface.height; ++y)
        std::memcpy(data + size_t(y) * size_t(stride), surface.row(y), size_t(surface.width) * 4);
    cairo_surface_mark_dirty(image);
    bool ok = cairo_surface_write_to_png(image, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(image);
    return ok;
}
