// The program's own options: taken out of the command line before the pictures, what they ask
// kept in the settings, and anything after "--" (taken out by the entry point) left a picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colouring/Scanning.h"
#include "page/PageFile.h"
#include "page/PageImage.h"
#include "page/Palette.h"
#include "platform/testing/testing.h"
#include "program.h"
#include "shell/CommandLine.h"
#include "state/Instance.h"
#include "state/ProgramState.h"
#include "state/Settings.h"
#include "support.h"

namespace {

struct OptionCase {
    std::vector<std::string> args;
    int* setting;  // the scan step or the dwell time
    int stored;    // in the settings beforehand
    int step;      // and after
    std::vector<std::string> pictures;
};

TEST(CommandLine, ScanAndDwellOptionsAreTakenOutAndKept) {
    const OptionCase cases[] = {
        {{"tintwell"}, &iScanStep, 1500, 1500, {}},
        {{"tintwell", "--scan"}, &iScanStep, 0, 1500, {}},
        {{"tintwell", "/a.png", "--scan=0.5", "/b.png"}, &iScanStep, 0, 500, {"/a.png", "/b.png"}},
        {{"tintwell", "--scan=off"}, &iScanStep, 2000, 0, {}},
        {{"tintwell", "--scan=later", "/a.png"}, &iScanStep, 2000, 2000, {"/a.png"}},
        {{"tintwell", "/home/me/--scan"}, &iScanStep, 0, 0, {"/home/me/--scan"}},
        {{"tintwell", "--scanner"}, &iScanStep, 0, 0, {"--scanner"}},
        {{"tintwell", "--dwell"}, &iDwellTime, 0, DWELL_TIME_DEFAULT, {}},
        {{"tintwell", "--dwell=0.8", "/a.png"}, &iDwellTime, 0, 800, {"/a.png"}},
        {{"tintwell", "--dwell=0.2"}, &iDwellTime, 0, 500, {}},
        {{"tintwell", "--dwell=off"}, &iDwellTime, 1000, 0, {}},
        {{"tintwell", "--dwell=long"}, &iDwellTime, 1000, 1000, {}},
        {{"tintwell", "--dwelling"}, &iDwellTime, 0, 0, {"--dwelling"}},
        {{"tintwell", "--scan=2", "--dwell=3"}, &iDwellTime, 0, 3000, {}},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.args.back());
        platform::testing::resetPlatform();
        ResetProgramState();
        TempDir dir;
        *c.setting = c.stored;
        std::vector<std::string> args = c.args;
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        __argc = int(args.size());
        __argv = argv.data();
        TakeProgramOptions();
        ApplyProgramOptions();
        EXPECT_EQ(*c.setting, c.step);
        std::vector<std::string> left(__argv + 1, __argv + __argc);
        EXPECT_EQ(left, c.pictures);
        EXPECT_EQ(__argv[__argc], nullptr);
        if (c.step != c.stored) {
            *c.setting = -5;
            ReadSettings();
            EXPECT_EQ(*c.setting, c.step) << "kept for the next start";
        }
        __argc = 0;
        __argv = nullptr;
    }
}

// "Tintwell with one switch" chosen from the menu while the program is open: the second copy
// hands its option to the running one, which scans at once and keeps it; off stops it.
class OptionsHandedOver : public PageScreenTest {};

TEST_F(OptionsHandedOver, ASecondCopysScanOptionStartsAndStopsScanningInTheRunningOne) {
    ASSERT_EQ(iScanStep, 0);
    ASSERT_FALSE(IsScanning());
    struct Step {
        const char* arg;
        int step;
        bool scanning;
    } steps[] = {{"--scan", SCAN_STEP_DEFAULT, true}, {"--scan=2", 2000, true}, {"--scan=off", 0, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.arg);
        std::string prog = "tintwell", arg = s.arg;
        char* argv[] = {prog.data(), arg.data(), nullptr};
        __argc = 2;
        __argv = argv;
        TakeProgramOptions();  // the second copy's
        EXPECT_EQ(SendOptionsToWindow(hWndMain), 1);
        __argc = 0;
        __argv = nullptr;
        EXPECT_EQ(iScanStep, s.step);
        EXPECT_EQ(IsScanning() != 0, s.scanning);
        iScanStep = -5;
        ReadSettings();
        EXPECT_EQ(iScanStep, s.step) << "kept for the next start";
    }
    // Data of the kind but not a step the option can give is not taken.
    int iOdd = 7;
    COPYDATASTRUCT cds{SCAN_COPYDATA, sizeof iOdd, &iOdd};
    EXPECT_FALSE(SendMessageA(hWndMain, WM_COPYDATA, 0, (LPARAM)&cds));
    EXPECT_EQ(iScanStep, 0);
}

// "Tintwell with a resting pointer" likewise: the running copy keeps the rest time and a
// resting pointer clicks in it at once.
TEST_F(OptionsHandedOver, ASecondCopysDwellOptionIsTakenByTheRunningOne) {
    struct Step {
        const char* arg;
        int time;
    } steps[] = {{"--dwell", DWELL_TIME_DEFAULT}, {"--dwell=off", 0}, {"--dwell=2", 2000}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.arg);
        std::string prog = "tintwell", arg = s.arg;
        char* argv[] = {prog.data(), arg.data(), nullptr};
        __argc = 2;
        __argv = argv;
        TakeProgramOptions();
        EXPECT_EQ(SendOptionsToWindow(hWndMain), 1);
        __argc = 0;
        __argv = nullptr;
        EXPECT_EQ(iDwellTime, s.time);
        iDwellTime = -5;
        ReadSettings();
        EXPECT_EQ(iDwellTime, s.time) << "kept for the next start";
    }
    // The pointer moved onto the page and left there: the area under it is filled.
    auto at = [](int x, int y) -> BYTE& { return lpDib[size_t(PAGE_HEIGHT - 1 - y) * PAGE_WIDTH + x]; };
    int x = 330;
    while (at(x, 230) == PIXEL_LINE || at(x, 230) == iColor) x++;
    const BYTE before = at(x, 230);
    platform::testing::moveMouse(70 + x, 70 + 230);
    for (int ms = 0; ms < 2500; ms += 50) {
        platform::clock::advanceMicros(50000);
        platform::testing::pumpMessages();
    }
    EXPECT_NE(at(x, 230), before);
    int iOdd = 40000;
    COPYDATASTRUCT cds{DWELL_COPYDATA, sizeof iOdd, &iOdd};
    EXPECT_FALSE(SendMessageA(hWndMain, WM_COPYDATA, 0, (LPARAM)&cds));
    EXPECT_EQ(iDwellTime, 2000);
}

}  // namespace
