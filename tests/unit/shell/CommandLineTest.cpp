// The program's own options: taken out of the command line before the pictures, what they ask
// kept in the settings, and anything after "--" (taken out by the entry point) left a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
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
    int stored;  // the step in the settings beforehand
    int status;  // TakeProgramOptions' answer: -1 to start
    int step;    // and after
    std::vector<std::string> pictures;
    int* setting = &iScanStep;  // the setting the case is about
};

TEST(CommandLine, OptionsAreTakenOutAndTheKeptOnesKept) {
    const OptionCase cases[] = {
        {{"tintwell"}, 1500, -1, 1500, {}},
        {{"tintwell", "--scan"}, 0, -1, 1500, {}},
        {{"tintwell", "/a.png", "--scan=0.5", "/b.png"}, 0, -1, 500, {"/a.png", "/b.png"}},
        {{"tintwell", "--scan=off"}, 2000, -1, 0, {}},
        {{"tintwell", "/home/me/--scan"}, 0, -1, 0, {"/home/me/--scan"}},
        {{"tintwell", "--dwell"}, 0, -1, DWELL_TIME_DEFAULT, {}, &iDwellTime},
        {{"tintwell", "--dwell=0.8", "/a.png"}, 0, -1, 800, {"/a.png"}, &iDwellTime},
        {{"tintwell", "--dwell=off"}, 1000, -1, 0, {}, &iDwellTime},
        {{"tintwell", "--scan=2", "--dwell=3"}, 0, -1, 3000, {}, &iDwellTime},
        {{"tintwell", "--dwell=long"}, 1000, 2, 1000, {}, &iDwellTime},
        {{"tintwell", "--dwelling"}, 0, 2, 0, {}, &iDwellTime},
        // Not understood: one line on stderr, status 2, and nothing kept.
        {{"tintwell", "--scan=later", "/a.png"}, 2000, 2, 2000, {}},
        {{"tintwell", "--scanner"}, 0, 2, 0, {}},
        {{"tintwell", "-x"}, 0, 2, 0, {}},
        {{"tintwell", "--volume"}, 0, 2, 0, {}},
        // Answered on the terminal, the program does not start.
        {{"tintwell", "--version"}, 0, 0, 0, {}},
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
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(TakeProgramOptions(), c.status);
        std::string said = ::testing::internal::GetCapturedStderr();
        ::testing::internal::GetCapturedStdout();
        if (c.status == BAD_COMMAND_LINE) {
            const std::string& bad = c.args[1];
            EXPECT_EQ(said.rfind("tintwell: " + bad + ": ", 0), 0u) << "the line names the option: " << said;
            EXPECT_NE(said.find("try tintwell --help"), std::string::npos) << said;
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
            __argc = 0;
            __argv = nullptr;
            continue;
        }
        if (c.status < 0) ApplyProgramOptions();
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
    // Data of the kind but not what a second copy sends is not taken.
    char iOdd[] = "lock=off\n";
    COPYDATASTRUCT cds{SETTINGS_COPYDATA, sizeof iOdd, &iOdd};
    EXPECT_FALSE(SendMessageA(hWndMain, WM_COPYDATA, 0, (LPARAM)&cds));
    EXPECT_EQ(bLockOn, 0);
    EXPECT_EQ(iScanStep, 0);
}

// "Tintwell with a resting pointer" likewise: the running copy keeps the rest time and a
// resting pointer clicks in it at once.
TEST_F(OptionsHandedOver, ASecondCopysDwellOptionIsTakenByTheRunningOne) {
    struct Step {
        const char* arg;
        int time;
    } steps[] = {{"--dwell", DWELL_TIME_DEFAULT}, {"--dwell=off", 0}, {"--dwell=2", 2000}};
    // The child has used the pointer already: one that never moved would not click.
    platform::testing::moveMouse(1, 599);
    platform::testing::pumpMessages();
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
    char szOdd[] = "dwell=soon\n";
    COPYDATASTRUCT cds{SETTINGS_COPYDATA, sizeof szOdd - 1, szOdd};
    EXPECT_FALSE(SendMessageA(hWndMain, WM_COPYDATA, 0, (LPARAM)&cds));
    EXPECT_EQ(iDwellTime, 2000);
}

}  // namespace

namespace {

// The manual page and --help say what the table of settings says: each setting's line, its
// values, its default and its option.
TEST(CommandLine, TheManualPageAndTheHelpFollowTheTableOfSettings) {
    std::ifstream in(std::string(TW_SOURCE_DIR) + "/docs/tintwell.6.in");
    std::stringstream page;
    page << in.rdbuf();
    ::testing::internal::CaptureStdout();
    PrintHelp();
    const std::string help = ::testing::internal::GetCapturedStdout();
    // roff writes each '-' of an option as "\-".
    auto roff = [](std::string text) {
        for (size_t at = text.find('-'); at != std::string::npos; at = text.find('-', at + 2)) text.insert(at, "\\");
        return text;
    };
    for (int i = 0; i < SETTING_COUNT; i++) {
        const SETTING& s = Settings[i];
        SCOPED_TRACE(s.lpszName);
        char szOption[64];
        SettingOption(i, szOption, sizeof szOption);
        const std::string entry = std::string(".TP\n.B ") + s.lpszName + " = " + s.lpszValues + "\n(default: " +
                                  s.lpszDefault + "; command line: " + roff(szOption) + ")";
        EXPECT_NE(page.str().find(entry), std::string::npos) << "the manual page lacks:\n" << entry;
        EXPECT_NE(help.find(std::string("  ") + szOption + " "), std::string::npos) << help;
        EXPECT_NE(help.find(std::string("(default ") + s.lpszDefault + ")"), std::string::npos) << help;
    }
}

}  // namespace
