// The music manager as the shell drives it: device choice, activation, deactivation, Quit.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "music_fixture.h"
#include "state/Diagnostics.h"
#include "state/Settings.h"

using namespace smf;
using platform::testing::TestMidiDevice;
using platform::testing::advanceTimers;
using platform::testing::midiMessages;

namespace {

// Only passed on as a value; no test here creates a window. It is const, not constexpr, because a
// reinterpret_cast cannot appear in a constant expression.
const HWND kWnd = reinterpret_cast<HWND>(0x42);
// Ticks per quarter note. A song with no tempo event plays at 500000 microseconds a quarter, so
// 500 ticks make one tick last 1 ms. An event at tick d is then sent in period d + 1: tick 100
// goes out in period 101.
constexpr uint16_t kOneTickPerMs = 500;

// Runs the test inside a folder of its own, as the program runs in its data folder.
class InFolder {
public:
    // old_ is initialised before the body changes folder, so it holds the folder to return to.
    // Instances may nest, as long as the inner one goes first.
    explicit InFolder(const std::string& path) : old_(std::filesystem::current_path()) { std::filesystem::current_path(path); }
    ~InFolder() { std::filesystem::current_path(old_); }

private:
    std::filesystem::path old_;
};

// Each test gets a scratch folder holding its own twell4.mid, and runs with that folder as the
// current one because the manager builds its path from there.
class ManagerTest : public MusicTest {
protected:
    void SetUp() override {
        // Must come first: it resets the program state, which would otherwise undo the bMusicOn
        // set below.
        MusicTest::SetUp();
        // A note at the very start, then one every 100 ms for 10 s.
        std::vector<Event> events;
        for (uint32_t t = 0; t < 10000; t += 100) events.push_back({t, {0x90, 0x3C, 0x40}});
        dir_.write("twell4.mid", file(header(0, 1, kOneTickPerMs), {track(trackData(events))}));
        folder_ = std::make_unique<InFolder>(dir_.path());
        bMusicOn = 1;
    }
    void TearDown() override {
        // The song is stopped first, then the scratch folder is left, and only later does the base
        // class's dir_ delete it.
        MusicTest::TearDown();
        folder_.reset();
        bLogEnabled = 0;
    }

    // Startup on the calling thread, names before device. A test that wants music at once calls
    // ActivateApp(1) before this.
    void StartUp() {
        MidiManager.InitializeFileNames(MusicFiles, kWnd);
        MidiManager.InitializedMIDI();
    }

    // Keeps the sending order but drops the times, so results can be compared with a plain list.
    static std::vector<DWORD> messagesOf(UINT device) {
        std::vector<DWORD> out;
        for (const auto& r : midiMessages())
            if (r.device == device) out.push_back(r.message);
        return out;
    }
    // What a fresh opening sends: a reset, then program 0 on each of the 16 channels (0xC0 to
    // 0xCF), 17 messages in all. If these show up again, the device was opened again.
    static std::vector<DWORD> openingMessages() {
        std::vector<DWORD> out{kReset};
        for (DWORD channel = 0; channel < 16; channel++) out.push_back(0xC0 | channel);
        return out;
    }
    // Counts the fixture's note, bytes 90 3C 40, which is packed with the status byte lowest and
    // so reads 0x403C90.
    static size_t notesSent() {
        std::vector<DWORD> sent = messagesOf(MidiMessages.uDeviceID);
        return size_t(std::count(sent.begin(), sent.end(), 0x403C90u));
    }

    // A pointer, so the folder can be entered after the song is written and left before the
    // fixture is destroyed.
    std::unique_ptr<InFolder> folder_;
};

struct DeviceCase {
    const char* name;
    std::vector<TestMidiDevice> devices;
    // An index into devices, or MIDI_MAPPER when none of them qualifies.
    UINT chosen;
};

class DeviceChoice : public ManagerTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(DeviceChoice, OpensTheFirstDeviceWithout401ElseTheMapper) {
    platform::testing::useMidiDevices(GetParam().devices);
    MidiManager.ActivateApp(1, kWnd);
    StartUp();
    EXPECT_EQ(MidiMessages.uDeviceID, GetParam().chosen);
    // 1000 microseconds is one timer period, just enough for the note at tick 0.
    advanceTimers(1000);
    std::vector<DWORD> expected = openingMessages();
    expected.push_back(0x403C90);
    EXPECT_EQ(messagesOf(GetParam().chosen), expected);
    EXPECT_EQ(midiMessages().size(), expected.size()) << "another device was sent to";
}

// In Past401, entries 0 and 1 both contain "401", so 2 is chosen. A device whose capabilities
// cannot be read is passed over in the same way, even if it is the only one.
INSTANTIATE_TEST_SUITE_P(
    Devices, DeviceChoice,
    ::testing::Values(DeviceCase{"First", {{"Synth A"}, {"Synth B"}}, 0},
                      DeviceCase{"Past401", {{"MPU-401 Port"}, {"SB 401 Synth"}, {"Wavetable"}}, 2},
                      DeviceCase{"All401", {{"MPU-401"}, {"401"}}, MIDI_MAPPER},
                      DeviceCase{"NoDevices", {}, MIDI_MAPPER},
                      DeviceCase{"OnlyOneAndItsCapsUnreadable", {{"Wavetable", false}}, MIDI_MAPPER},
                      DeviceCase{"UnreadableSkipped", {{"Wavetable", false}, {"FM Synth"}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ManagerTest, FailedOpenPlaysSilentlyUntilTheNextActivationTriesAgain) {
    platform::testing::useMidiDevices({{"Wavetable", true, false}});
    MidiManager.ActivateApp(1, kWnd);
    StartUp();
    // Marks the failed open, and differs from MIDI_MAPPER, which is UINT(-1).
    EXPECT_EQ(MidiMessages.uDeviceID, UINT(-2));
    EXPECT_EQ(MidiMessages.objFile.hMidiOut, nullptr);
    EXPECT_EQ(MidiMessages.objFile.bTimerOn, 1);  // the song runs, unheard
    advanceTimers(500'000);
    MidiManager.ActivateApp(0, kWnd);
    EXPECT_EQ(MidiMessages.objFile.bTimerOn, 1);
    EXPECT_TRUE(midiMessages().empty());

    platform::testing::useMidiDevices({{"Wavetable"}});
    MidiManager.ActivateApp(1, kWnd);
    advanceTimers(1000);
    std::vector<DWORD> expected = openingMessages();
    expected.push_back(0x403C90);
    EXPECT_EQ(messagesOf(0), expected);
    // One period, not two: the new song's timer replaced that of the silent one.
    EXPECT_EQ(platform::testing::timerPeriodsBegun(), 1);
}

TEST_F(ManagerTest, ActivationBeforeStartUpFinishedOnlyRecordsTheFlag) {
    MidiManager.ActivateApp(1, kWnd);
    EXPECT_EQ(MidiManager.bActive, 1);
    EXPECT_TRUE(midiMessages().empty());
    EXPECT_EQ(MidiMessages.objFile.hMidiOut, nullptr);
}

TEST_F(ManagerTest, InactiveAtStartUpOpensTheDeviceButWaitsForActivation) {
    StartUp();
    advanceTimers(1'000'000);
    EXPECT_EQ(messagesOf(0), openingMessages());
    EXPECT_EQ(MidiMessages.objFile.bTimerOn, 0);

    // Drops the opening messages, so that a second opening would show up below.
    platform::testing::clearMidiMessages();
    MidiManager.ActivateApp(1, kWnd);  // the device stays open: no second opening
    advanceTimers(1000);
    EXPECT_EQ(messagesOf(0), std::vector<DWORD>{0x403C90});
}

TEST_F(ManagerTest, StartedBesideTheLoopTheMusicPlaysOnceReady) {
    MidiManager.ActivateApp(1, kWnd);
    MidiManager.StartBeside(MusicFiles, kWnd);
    MidiManager.WaitForStart();
    EXPECT_EQ(MidiManager.bInitialized, 1);
    advanceTimers(1000);
    std::vector<DWORD> expected = openingMessages();
    expected.push_back(0x403C90);
    EXPECT_EQ(messagesOf(0), expected);
}

// Whatever the shell does to the music while it is still starting waits for the start, so a
// deactivation at that moment leaves nothing playing behind the other program.
TEST_F(ManagerTest, DeactivatedWhileTheMusicStartsNothingIsLeftPlaying) {
    MidiManager.ActivateApp(1, kWnd);
    MidiManager.StartBeside(MusicFiles, kWnd);
    MidiManager.ActivateApp(0, kWnd);
    // Already 1 without a call to WaitForStart, so ActivateApp itself waited for the start to
    // finish.
    EXPECT_EQ(MidiManager.bInitialized, 1);
    EXPECT_EQ(MidiMessages.objFile.hMidiOut, nullptr);
    EXPECT_EQ(MidiMessages.objFile.bTimerOn, 0);
    platform::testing::clearMidiMessages();
    advanceTimers(500'000);
    EXPECT_TRUE(midiMessages().empty());
}

TEST_F(ManagerTest, DeactivationStopsAtOnceAndReactivationStartsFromTheBeginning) {
    MidiManager.ActivateApp(1, kWnd);
    StartUp();
    advanceTimers(350'000);
    // 350 periods cover ticks 0, 100, 200 and 300, sent in periods 1, 101, 201 and 301; the next
    // note is due in period 401.
    EXPECT_EQ(notesSent(), 4u);

    platform::testing::clearMidiMessages();
    MidiManager.ActivateApp(0, kWnd);
    EXPECT_EQ(messagesOf(0), std::vector<DWORD>{kReset});
    EXPECT_EQ(MidiMessages.objFile.hMidiOut, nullptr);
    EXPECT_EQ(MidiMessages.objFile.lpTracks, nullptr);
    EXPECT_EQ(platform::testing::timerPeriodsBegun(), 0);
    advanceTimers(1'000'000);
    // Still only the reset from the deactivation.
    EXPECT_EQ(messagesOf(0).size(), 1u);

    // The file changed meanwhile: reactivation reads it again.
    dir_.write("twell4.mid", file(header(0, 1, kOneTickPerMs), {track(trackData({{0, {0x90, 0x50, 0x40}}, {5000, {0x80, 0x50, 0}}}))}));
    platform::testing::clearMidiMessages();
    // Taken before the activation because the 160 ms of opening waits pass on the test clock
    // inside that call; advanceTimers adds just the last 1 ms.
    uint64_t before = platform::clock::nowMicros();
    MidiManager.ActivateApp(1, kWnd);
    advanceTimers(1000);
    std::vector<DWORD> expected = openingMessages();
    expected.push_back(0x405090);
    EXPECT_EQ(messagesOf(0), expected);
    EXPECT_EQ(midiMessages().back().atMicros - before, 160'000u + 1000u) << "16 program changes 10 ms apart, then the first period";
}

TEST_F(ManagerTest, QuitStopsTheMusicAndALaterDeactivationChangesNothing) {
    MidiManager.ActivateApp(1, kWnd);
    StartUp();
    advanceTimers(10'000);
    MidiManager.CloseMIDI();
    EXPECT_EQ(MidiMessages.objFile.hMidiOut, nullptr);
    platform::testing::clearMidiMessages();
    // Closing the window can still bring a deactivation after Quit; it must not send even a second
    // reset.
    MidiManager.ActivateApp(0, kWnd);
    advanceTimers(1'000'000);
    EXPECT_TRUE(midiMessages().empty());
}

TEST_F(ManagerTest, MissingMusicFileLeavesTheDeviceOpenAndSilent) {
    std::filesystem::remove(dir_.path() + "/twell4.mid");
    MidiManager.ActivateApp(1, kWnd);
    StartUp();
    advanceTimers(1'000'000);
    EXPECT_EQ(messagesOf(0), openingMessages());
    // Unlike a path that is too long, a missing file is noticed only after the device has been
    // opened.
    EXPECT_NE(MidiMessages.objFile.hMidiOut, nullptr);
    EXPECT_EQ(MidiMessages.objFile.bTimerOn, 0);
}

TEST_F(ManagerTest, BuildsThePathFromTheCurrentFolder) {
    MidiManager.ActivateApp(1, kWnd);
    StartUp();
    // The name is joined with a backslash, even though the folder itself is written with forward
    // slashes.
    std::string expected = std::filesystem::current_path().string() + "\\twell4.mid";
    EXPECT_STREQ(MidiManager.aFileNames[0].szPath, expected.c_str());
    EXPECT_STREQ(MidiManager.aFileNames[0].lpszName, "twell4.mid");
}

// A folder deeper than the path has room for gives up the music for that start; nothing is cut.
TEST_F(ManagerTest, FolderTooDeepForThePathGivesUpTheMusic) {
    std::string deep = dir_.path();
    while (deep.size() < MAX_PATH - 8) deep += "/folder";
    // The loop stops at 252 characters or more. The 11 of "\twell4.mid" and the terminator bring
    // that to at least 264, over the 260 of MAX_PATH.
    std::filesystem::create_directories(deep);
    // With the song really there, silence can only come from the path's length.
    std::filesystem::copy_file(dir_.path() + "/twell4.mid", deep + "/twell4.mid");
    InFolder inside(deep);
    MidiManager.ActivateApp(1, kWnd);
    StartUp();
    advanceTimers(10'000);
    EXPECT_TRUE(midiMessages().empty());
    EXPECT_EQ(MidiManager.aFileNames[0].szPath[0], '\0');
    EXPECT_EQ(MidiMessages.objFile.hMidiOut, nullptr);
}

TEST_F(ManagerTest, LogsActivationAndEveryOpening) {
    bLogEnabled = 1;
    MidiManager.ActivateApp(1, kWnd);
    StartUp();
    MidiManager.ActivateApp(1, kWnd);  // already open: the handle is logged, the song restarts
    MidiManager.ActivateApp(0, kWnd);
    bLogEnabled = 0;

    std::ifstream log(dir_.path() + "/log.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);) lines.push_back(line.substr(line.find(":  ") + 3));
    std::string open = "MIDIMESSAGES::User_Opendevice objFile.hMidiOut ";
    // One line for the early activation, two for the startup, three for the repeated activation
    // and one for the deactivation.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "MIDI_MANAGER::ActivateApp 1");
    EXPECT_EQ(lines[1], "MIDI_MANAGER::InitializeFileNames");
    EXPECT_EQ(lines[2], open + "0");
    EXPECT_EQ(lines[3], "MIDI_MANAGER::ActivateApp 1");
    EXPECT_EQ(lines[4], "MIDI_MANAGER::InitializeFileNames");
    EXPECT_EQ(lines[5].rfind(open, 0), 0u);
    EXPECT_NE(lines[5], open + "0");
    EXPECT_EQ(lines[6], "MIDI_MANAGER::ActivateApp 0");
}

// M: the music stops at once and stays off through focus changes and a restart; M again plays
// it from its beginning. The sound effects have their own path and are not touched.
TEST_F(ManagerTest, TheMusicSwitchHoldsAcrossFocusChangesAndARestart) {
    MidiManager.ActivateApp(1, kWnd);
    StartUp();
    advanceTimers(150'000);
    // Ticks 0 and 100, sent in periods 1 and 101.
    ASSERT_EQ(notesSent(), 2u);

    MidiManager.SwitchMusic(kWnd);
    EXPECT_EQ(bMusicOn, 0);
    EXPECT_EQ(MidiMessages.objFile.hMidiOut, nullptr) << "off at once";
    platform::testing::clearMidiMessages();
    MidiManager.ActivateApp(0, kWnd);
    MidiManager.ActivateApp(1, kWnd);
    advanceTimers(1'000'000);
    EXPECT_TRUE(midiMessages().empty()) << "reactivation keeps it off";

    // A new run reads the choice from the settings file.
    bMusicOn = 1;
    // Stands in for a new process. bMusicOn was set to the opposite value, so only the settings
    // file can bring the 0 back; bActive is still 1, so only the switch keeps the startup silent.
    MidiManager.bInitialized = 0;
    ASSERT_EQ(ReadSettings(), 1);
    EXPECT_EQ(bMusicOn, 0);
    StartUp();
    advanceTimers(1'000'000);
    EXPECT_TRUE(midiMessages().empty()) << "off after the restart";

    MidiManager.SwitchMusic(kWnd);
    advanceTimers(1000);
    std::vector<DWORD> expected = openingMessages();
    expected.push_back(0x403C90);
    EXPECT_EQ(messagesOf(0), expected) << "on again, from the beginning";
    // The opposite value again, to show that switching on was saved too.
    bMusicOn = 0;
    ASSERT_EQ(ReadSettings(), 1);
    EXPECT_EQ(bMusicOn, 1);
}

}  // namespace
