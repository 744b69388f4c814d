// Helpers shared by the unit tests: the headless platform, reset before every test.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/surface.h"
#include "platform/testing/testing.h"
#include "platform/win32.h"

// A test on a fresh headless platform with the test clock at 0.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override { platform::testing::resetPlatform(); }
};

// A fresh empty folder made the current directory for the test's life.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string previous_;
};

// A visible 800x600 pop-up at (0, 0) with its own window procedure, standing in for the
// program's main window (hInst and hWndMain are the caller's to set from it).
HWND makeMainWindow(WNDPROC proc, const char* className);

// Where the repository's committed files are.
std::string sourcePath(const std::string& relative);

// Writes a surface as a PNG file (through cairo), for a failing test to show what it saw.
bool savePng(const platform::Surface& surface, const std::string& path);

// The PDF files and print temporaries (".tintwell...") in a folder, their names sorted: what a
// print job left there.
std::vector<std::string> printFilesIn(const std::string& folder);
