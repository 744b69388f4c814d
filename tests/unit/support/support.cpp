// The helpers every unit test shares: temporary folders, a stand-in main window, the paths of
// committed files and PNG screenshots of surfaces.
#include "support.h"

#include "platform/gdi/png_encoder.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

TempDir::TempDir() {
    char tmpl[] = "/tmp/tintwell-test-XXXXXX";
    // mkdtemp writes the unique name over the six X's, so the template has to be a writable array.
    char* made = mkdtemp(tmpl);
    path_ = made ? made : "/tmp";
    // Read before the change of directory, as the destructor goes back to it.
    previous_ = std::filesystem::current_path().string();
    std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // Step out of the folder before deleting it; the error_code overloads report failure without
    // throwing from a destructor.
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
    // The class must be registered before CreateWindowExA can find it by name.
    RegisterClassA(&wc);
    return CreateWindowExA(0, className, "", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr, wc.hInstance,
                           nullptr);
}

bool savePng(const platform::Surface& surface, const std::string& path) {
    std::vector<uint8_t> png;
    if (!platform::gdi::encodePng(surface, png)) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // fclose stands first so that it runs even after a short write; it also flushes, so a late
    // write error makes the result false.
    return std::fclose(f) == 0 && ok;
}

std::vector<std::string> printFilesIn(const std::string& folder) {
    std::vector<std::string> names;
    // rfind from position 0 matches only a prefix: ".tintwell7" is listed, "a.tintwell" is not.
    for (auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().extension() == ".pdf" || e.path().filename().string().rfind(".tintwell", 0) == 0)
            names.push_back(e.path().filename().string());
    // Directory iteration has no set order, so sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}
