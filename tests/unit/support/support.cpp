#include "support.h"

#include <unistd.h>

#include <cstdlib>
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
