// The settings file: what a run reads from it, whatever is in it, and how it is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "music/MidiManager.h"
#include "platform/kernel/language.h"
#include "platform/testing/testing.h"
#include "shell/CommandLine.h"
#include "state/ProgramState.h"
#include "state/Settings.h"
#include "support.h"

namespace {

// One settings file and the music switch it must lead to. The name becomes part of the test's
// name, so it must be unique and made of letters and digits. The text is a std::string because one
// case holds a zero byte.
struct SettingsCase {
    const char* name;
    std::string text;
    int musicOn;
};

// Runs one case per test, with the program's state reset and a folder of its own, so no settings
// file from another case can be read.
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
    // Music starts switched on, so an expected 1 means that the file was passed over or said so
    // itself, and an expected 0 can come from the file alone.
    bMusicOn = 1;
    ReadSettings();
    EXPECT_EQ(bMusicOn, GetParam().musicOn);
}

// The last of repeated lines wins, as OnAgain shows. BinaryGarbage and TooLong begin with a good
// music=off and still expect 1, because such a file is refused as a whole. The length 14 is given
// since the literal has a zero byte after its first 10 characters. A # opens a comment at the
// start of a line or after a blank, so off#quiet is one unknown value, while "off # no music" is
// off.
INSTANTIATE_TEST_SUITE_P(
    Contents, SettingsFile,
    ::testing::Values(SettingsCase{"Off", "music=off\n", 0}, SettingsCase{"OnAgain", "music=off\nmusic=on\n", 1},
                      SettingsCase{"SpacesCaseAndCarriageReturns", "# mine\r\n  MUSIC = Off \r\n", 0},
                      SettingsCase{"NoLineBreak", "music=off", 0}, SettingsCase{"Empty", "", 1},
                      SettingsCase{"Commented", "#music=off\n", 1}, SettingsCase{"UnknownValue", "music=quiet\n", 1},
                      SettingsCase{"UnknownNamesPassedOver", "volume=11\nmusic=off\ncolour=blue\n", 0},
                      SettingsCase{"BinaryGarbage", std::string("music=off\n\0\x01\xff\x7f", 14), 1},
                      SettingsCase{"TooLong", "music=off\n" + std::string(SETTINGS_MAX_BYTES, '#'), 1},
                      SettingsCase{"NoEquals", "music off\n", 1},
                      SettingsCase{"CommentAfterTheValue", "music = off # no music\n", 0},
                      SettingsCase{"CommentAfterATab", "music=off\t#\n", 0},
                      SettingsCase{"IndentedComment", "  # music=off\n", 1},
                      SettingsCase{"HashInsideTheValue", "music=off#quiet\n", 1},
                      SettingsCase{"CommentInsteadOfAValue", "music = # off\n", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Settings, WrittenWholeAndReadBack) {
    platform::testing::resetPlatform();
    ResetProgramState();
    TempDir dir;
    EXPECT_EQ(ReadSettings(), 0) << "no file: the defaults";
    EXPECT_EQ(bMusicOn, 1);
    // A parent's own line is kept when the program writes the file for a change of its own.
    std::ofstream(SETTINGS_FILE, std::ios::binary) << "volume = 40\n";
    // Reads the volume into the program first, so that the later writes have it to keep.
    ReadSettings();
    bMusicOn = 0;
    ASSERT_EQ(KeepSetting(SETTING_MUSIC), 1);
    iScanStep = 1750;
    // The second write must carry over the music switch from the first as well as the volume line.
    ASSERT_EQ(KeepSetting(SETTING_SCAN), 1);
    // Puts the variables back to their defaults, so the values checked below can come from the
    // file alone.
    ResetSettings();
    ASSERT_EQ(ReadSettings(), 1);
    EXPECT_EQ(bMusicOn, 0);
    EXPECT_EQ(iScanStep, 1750) << "the switch's step time kept beside the music";
    EXPECT_EQ(iVolume, 40);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator("."))
        names.push_back(e.path().filename().string());
    // Comparing the whole list finds a leftover temporary under whatever name it has.
    EXPECT_EQ(names, std::vector<std::string>{SETTINGS_FILE}) << "no temporary is left behind";
}

// The step time of one-switch scanning, as the command line and the file give it.
TEST(Settings, TheScanStepIsSecondsInItsRangeOrOff) {
    // Seconds become milliseconds, 2.25 giving 2250. Numbers outside 500 to 5000 are moved to the
    // nearer end: 0.1 gives 500 and 60 gives 5000. Off is 0, and -1 means the text was not
    // understood, so the text "-1" is a number and gives 500. The words nan and inf and the form
    // 0x10 are refused, though the C library's strtod would take them.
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
    platform::testing::resetPlatform();
    ResetProgramState();
    for (const auto& c : cases) {
        // No row expects -2, so a call that reports success without storing a time fails the row.
        iDwellTime = -2;
        // SetSetting returns NULL when it takes the value. A refusal is turned into -1 below,
        // which lets one column hold both outcomes.
        const bool taken = SetSetting(SETTING_DWELL, c.text, FROM_COMMAND_LINE, NULL) == NULL;
        EXPECT_EQ(taken ? iDwellTime : -1, c.ms) << '"' << c.text << '"';
    }
    // Made before the first KeepSetting, so that the settings file is written into a folder of the
    // test's own.
    TempDir dir;
    iScanStep = 1500;
    ASSERT_EQ(KeepSetting(SETTING_SCAN), 1);
    iDwellTime = 750;
    ASSERT_EQ(KeepSetting(SETTING_DWELL), 1);
    // Clears both times so that the check is of the file: 750 from the last write, and 1500 from
    // the write before it.
    iScanStep = iDwellTime = 0;
    ReadSettings();
    EXPECT_EQ(iDwellTime, 750);
    EXPECT_EQ(iScanStep, 1500);
    std::ofstream(SETTINGS_FILE, std::ios::binary) << "dwell=off\n";
    ReadSettings();
    EXPECT_EQ(iDwellTime, 0);
}

}  // namespace

namespace {

// The places a value comes from, each overriding the one before: built in, the system's
// defaults, the user's file, the command line, the system's fixed values.
class SettingSources : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::resetPlatform();
        ResetProgramState();
        // The old value is copied into a string because setenv may make the pointer from getenv
        // stale. hadDirs tells an unset variable from an empty one, so that TearDown can put back
        // either.
        const char* old = std::getenv("XDG_CONFIG_DIRS");
        hadDirs = old != nullptr;
        if (old) oldDirs = old;
        std::filesystem::create_directories(dir.path() + "/first/tintwell");
        std::filesystem::create_directories(dir.path() + "/second/tintwell");
        // The first folder has precedence over the second. The relative entry between them must
        // not stop the second from being read.
        setenv("XDG_CONFIG_DIRS", (dir.path() + "/first:relative:" + dir.path() + "/second").c_str(), 1);
    }
    // The environment belongs to the whole process, so a changed variable would reach the tests
    // that run after this one.
    void TearDown() override {
        if (hadDirs) setenv("XDG_CONFIG_DIRS", oldDirs.c_str(), 1);
        else unsetenv("XDG_CONFIG_DIRS");
    }
    // Opening the stream empties the file, so writing an empty text wipes what an earlier case
    // left there.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir.path() + "/" + name) << text; }
    // Every source read in order, with "--volume=..." on the command line when given.
    std::string readAll(const std::string& option) {
        // The files are read before the options, so a command line value replaces one from a file,
        // and a fixed value is already known when the option tries to change it.
        ReadAllSettings();
        std::string prog = "tintwell", arg = option;
        char* argv[] = {prog.data(), arg.data(), nullptr};
        // With no option the count is 1 and the empty argument is not looked at. The strings live
        // until the function returns, as the program reads them through __argv.
        __argc = option.empty() ? 1 : 2;
        __argv = argv;
        ::testing::internal::CaptureStderr();
        int status = TakeProgramOptions();
        std::string said = ::testing::internal::GetCapturedStderr();
        // The argument array is local, so the globals must let go of it before the return.
        __argc = 0;
        __argv = nullptr;
        EXPECT_EQ(status, -1);
        return said;
    }
    TempDir dir;
    bool hadDirs = false;
    std::string oldDirs;
};

TEST_F(SettingSources, EachOverridesTheOneBeforeAndTheFixedValuesAll) {
    const std::string first = dir.path() + "/first/" SYSTEM_SETTINGS_FILE;
    const std::string second = dir.path() + "/second/" SYSTEM_SETTINGS_FILE;
    // The columns run from the weakest source to the strongest. In the row "fixed", 60 gives way
    // to the user's 40, that to the option's 20, and that to the fixed 80. Where both folders fix
    // the volume, the first folder's 90 beats the second's 80, and [FIXED] in capitals counts too.
    const struct {
        const char* name;
        std::string secondFile, firstFile, userFile, option;
        int volume;
        int from;
        std::string place;
    } cases[] = {
        {"built in", "", "", "", "", 100, FROM_BUILT_IN, ""},
        {"system", "volume = 60\n", "", "", "", 60, FROM_SYSTEM, second},
        {"the first folder over the second", "volume = 60\n", "# ours\nvolume=70\n", "", "", 70, FROM_SYSTEM, first},
        {"user", "volume = 60\n", "", "volume=40\n", "", 40, FROM_USER, "settings.txt"},
        {"command line", "volume = 60\n", "", "volume=40\n", "--volume=20", 20, FROM_COMMAND_LINE, ""},
        {"fixed", "volume = 60\n[fixed]\nvolume = 80\n", "", "volume=40\n", "--volume=20", 80, FROM_FIXED, second},
        {"fixed, the first folder's", "[fixed]\nvolume = 80\n", "[FIXED]\nvolume=90\n", "", "--volume=20", 90, FROM_FIXED,
         first},
        {"fixed alone", "[fixed]\nvolume = 80\n", "", "", "", 80, FROM_FIXED, second},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All three files are rewritten in each case, as the cases share one folder.
        write("second/" SYSTEM_SETTINGS_FILE, c.secondFile);
        write("first/" SYSTEM_SETTINGS_FILE, c.firstFile);
        write(SETTINGS_FILE, c.userFile);
        std::string said = readAll(c.option);
        EXPECT_EQ(iVolume, c.volume);
        EXPECT_EQ(iSettingFrom[SETTING_VOLUME], c.from);
        // The place is searched for as a part, so "settings.txt" also matches a full path. An
        // empty place matches anything and tests nothing.
        EXPECT_NE(std::string(szSettingPlace[SETTING_VOLUME]).find(c.place), std::string::npos) << szSettingPlace[SETTING_VOLUME];
        // The notice is expected when an option was refused; the row "fixed alone" gives no option
        // and is left out.
        if (c.from == FROM_FIXED && !c.option.empty()) {
            EXPECT_NE(said.find("volume is fixed in"), std::string::npos) << said;
        }
        EXPECT_EQ(iSettingFrom[SETTING_MUSIC], FROM_BUILT_IN) << "other settings are left alone";
    }
}

TEST_F(SettingSources, ABadLineIsNamedWithItsFileAndLineAndPassedOver) {
    write("second/" SYSTEM_SETTINGS_FILE,
          "# school\nvolume = loud\ncolour = blue\nprint off\n[defaults]\nprint = off\n[fixed]\nlock = on\nlanguage = "
          "de_DE\npages = class\n");
    write(SETTINGS_FILE, "[fixed]\nlock = off\nmusic = off\n");
    std::string said;
    ::testing::internal::CaptureStderr();
    ReadAllSettings();
    said = ::testing::internal::GetCapturedStderr();
    const std::string file = dir.path() + "/second/" SYSTEM_SETTINGS_FILE;
    for (const char* line : {":2: volume is a number from 0 to 100", ":3: there is no setting \"colour\"",
                             ":4: a setting is \"name = value\"", ":5: only a [fixed] line",
                             ":10: pages is none or a folder's full path"})
        EXPECT_NE(said.find(file + line), std::string::npos) << line << "\n" << said;
    EXPECT_NE(said.find("settings.txt:1: a user's file has no parts"), std::string::npos) << said;
    // Five complaints for the system's file and one for the user's. The user's lock = off is
    // overruled without a message, so it adds no line.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 6) << said;
    EXPECT_EQ(iVolume, 100);
    EXPECT_EQ(bPrintOn, 0);
    EXPECT_EQ(bLockOn, 1) << "the user's file does not open what the system fixes";
    EXPECT_STREQ(szLanguage, "de_DE");
    EXPECT_EQ(bMusicOn, 0) << "the good lines of a file with bad ones are taken";
}

// An administrator's notes after a value and after [fixed] are comments, a folder's path
// included; nothing is refused.
TEST_F(SettingSources, ACommentMayFollowAValueOrTheFixedLine) {
    write("second/" SYSTEM_SETTINGS_FILE,
          "volume = 60\t# quiet rooms\n[fixed]  # for every pupil\npages = /srv/class/pages  # 3B's pages\n");
    ::testing::internal::CaptureStderr();
    ReadAllSettings();
    std::string said = ::testing::internal::GetCapturedStderr();
    // A comment taken as part of a value, or a [fixed] line spoiled by its note, would be reported
    // here.
    EXPECT_EQ(said, "");
    EXPECT_EQ(iVolume, 60);
    EXPECT_STREQ(szClassPages, "/srv/class/pages");
    EXPECT_EQ(iSettingFrom[SETTING_PAGES], FROM_FIXED);
}

// A key that changes a fixed setting does nothing: M gives no sound change and writes nothing.
TEST_F(SettingSources, TheMusicKeyLeavesAFixedSwitchAndTheFileAlone) {
    write("second/" SYSTEM_SETTINGS_FILE, "[fixed]\nmusic = off\n");
    ReadAllSettings();
    ASSERT_EQ(bMusicOn, 0);
    MidiManager.SwitchMusic(NULL);
    EXPECT_EQ(bMusicOn, 0);
    EXPECT_FALSE(std::filesystem::exists(SETTINGS_FILE));
    // Asked directly, KeepSetting refuses a fixed setting with 0 and makes no file, whatever the
    // key's own handling does.
    EXPECT_EQ(KeepSetting(SETTING_MUSIC), 0);
    EXPECT_FALSE(std::filesystem::exists(SETTINGS_FILE));
}

}  // namespace

namespace {

// The language setting over the desktop's: the program's texts follow it, and auto goes back.
TEST(Settings, TheLanguageSettingChoosesTheProgramsLanguage) {
    platform::testing::resetPlatform();
    ResetProgramState();
    platform::testing::setLanguageEnvironment({{"LANG", "fr_FR.UTF-8"}});
    std::snprintf(szLanguage, sizeof szLanguage, "de");
    ApplyLanguageSetting();
    EXPECT_EQ(platform::language::uiLanguage(), "de");
    // An empty szLanguage stands for auto, so the next call returns to the desktop's fr_FR.UTF-8,
    // which gives fr.
    szLanguage[0] = 0;
    ApplyLanguageSetting();
    EXPECT_EQ(platform::language::uiLanguage(), "fr");
}

}  // namespace

namespace {

// The table's rows stand in the order of the names the program uses for them.
TEST(Settings, TheTableIsInTheOrderOfItsNames) {
    // The SETTING_ names index the Settings table directly, so a row out of place would make the
    // program read or change another setting.
    const struct {
        int setting;
        const char* name;
    } rows[] = {{SETTING_MUSIC, "music"}, {SETTING_VOLUME, "volume"},     {SETTING_SCAN, "scan"},
                {SETTING_DWELL, "dwell"}, {SETTING_LANGUAGE, "language"}, {SETTING_PRINT, "print"},
                {SETTING_LOCK, "lock"},   {SETTING_PAGES, "pages"},       {SETTING_FULLSCREEN, "fullscreen"}};
    // A setting added without a row here stops the test at this line.
    ASSERT_EQ(sizeof rows / sizeof rows[0], size_t(SETTING_COUNT));
    for (const auto& r : rows) EXPECT_STREQ(Settings[r.setting].lpszName, r.name);
}

}  // namespace
