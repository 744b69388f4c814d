// The settings file: what a run reads from it, whatever is in it, and how it is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/testing/testing.h"
#include "state/ProgramState.h"
#include "state/Settings.h"
#include "support.h"

namespace {

struct SettingsCase {
    const char* name;
    std::string text;
    int musicOn;
};

class SettingsFile : public ::testing::TestWithParam<SettingsCase> {
protected:
    void SetUp() override {
        platform::testing::resetPlatform();
        ResetProgramState();
    }
    TempDir dir;
};

TEST_P(SettingsFile, GivesTheChoiceOrQuietlyTheDefault) {
    std::ofstream(SETTINGS_FILE, std::ios::binary) << GetParam().text;
    bMusicOn = 1;
    ReadSettings();
    EXPECT_EQ(bMusicOn, GetParam().musicOn);
}

INSTANTIATE_TEST_SUITE_P(
    Contents, SettingsFile,
    ::testing::Values(SettingsCase{"Off", "music=off\n", 0}, SettingsCase{"OnAgain", "music=off\nmusic=on\n", 1},
                      SettingsCase{"SpacesCaseAndCarriageReturns", "# mine\r\n  MUSIC = Off \r\n", 0},
                      SettingsCase{"NoLineBreak", "music=off", 0}, SettingsCase{"Empty", "", 1},
                      SettingsCase{"Commented", "#music=off\n", 1}, SettingsCase{"UnknownValue", "music=quiet\n", 1},
                      SettingsCase{"UnknownNamesPassedOver", "volume=11\nmusic=off\ncolour=blue\n", 0},
                      SettingsCase{"BinaryGarbage", std::string("music=off\n\0\x01\xff\x7f", 14), 1},
                      SettingsCase{"TooLong", "music=off\n" + std::string(5000, '#'), 1},
                      SettingsCase{"NoEquals", "music off\n", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Settings, WrittenWholeAndReadBack) {
    platform::testing::resetPlatform();
    ResetProgramState();
    TempDir dir;
    bMusicOn = 1;
    EXPECT_EQ(ReadSettings(), 0) << "no file: the defaults";
    EXPECT_EQ(bMusicOn, 1);
    bMusicOn = 0;
    iScanStep = 1750;
    ASSERT_EQ(WriteSettings(), 1);
    bMusicOn = 1;
    iScanStep = 0;
    ASSERT_EQ(ReadSettings(), 1);
    EXPECT_EQ(bMusicOn, 0);
    EXPECT_EQ(iScanStep, 1750) << "the switch's step time kept beside the music";
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator("."))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{SETTINGS_FILE}) << "no temporary is left behind";
}

// The step time of one-switch scanning, as the command line and the file give it.
TEST(Settings, TheScanStepIsSecondsInItsRangeOrOff) {
    const struct {
        const char* text;
        int ms;
    } cases[] = {{"1.5", 1500}, {"0.5", 500}, {"5", 5000}, {"2.25", 2250}, {"OFF", 0},
                 {"0.1", 500}, {"60", 5000}, {"-1", 500}, {"", -1}, {"fast", -1},
                 {"1.5s", -1}, {"nan", -1}, {"inf", -1}, {"0x10", -1}};
    for (const auto& c : cases) EXPECT_EQ(ParseScanStep(c.text), c.ms) << '"' << c.text << '"';

    platform::testing::resetPlatform();
    ResetProgramState();
    TempDir dir;
    std::ofstream(SETTINGS_FILE, std::ios::binary) << "music=on\nscan=2\n";
    ReadSettings();
    EXPECT_EQ(iScanStep, 2000);
    std::ofstream(SETTINGS_FILE, std::ios::binary) << "scan=soon\n";
    ReadSettings();
    EXPECT_EQ(iScanStep, 2000) << "a value not understood leaves the setting";
}

// The resting pointer's time, in the same seconds, read and written beside the others.
TEST(Settings, TheDwellTimeIsSecondsInItsRangeOrOffAndKept) {
    const struct {
        const char* text;
        int ms;
    } cases[] = {{"1", 1000}, {"0.5", 500}, {"0.75", 750}, {"off", 0}, {"0.1", 500}, {"9", 5000}, {"soon", -1}, {"", -1}};
    for (const auto& c : cases) EXPECT_EQ(ParseDwellTime(c.text), c.ms) << '"' << c.text << '"';

    platform::testing::resetPlatform();
    ResetProgramState();
    TempDir dir;
    iScanStep = 1500;
    iDwellTime = 750;
    ASSERT_EQ(WriteSettings(), 1);
    iScanStep = iDwellTime = 0;
    ReadSettings();
    EXPECT_EQ(iDwellTime, 750);
    EXPECT_EQ(iScanStep, 1500);
    std::ofstream(SETTINGS_FILE, std::ios::binary) << "dwell=off\n";
    ReadSettings();
    EXPECT_EQ(iDwellTime, 0);
}

}  // namespace
