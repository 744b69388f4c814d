// The tests' backend. What it does:
//  - the display is a pixel buffer: every present is kept and counted;
//  - input is injected by the test (platform/testing/testing.h) and delivered in order;
//  - waits do not block: with the test clock they move it on to the wait's end;
//  - full screen can be refused, the window minimised and restored, cursors are counted ids.
//  - it stands in for the person and the devices: message boxes, idle modal loops and the
//    print dialog are answered at once (as the test says, else with the first button, Enter
//    and Cancel); the MIDI devices are the test's; what was sounded, sent and printed is kept.
// What it does not do: open any device. Audio is heard through platform::mixer::render, or,
// where a test asks for it, through a stand-in device that the test pulls itself.
#pragma once
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/mm/midi_driver.h"
#include "platform/print/drivers.h"

namespace platform::testing {

// What the backend keeps of what the program did, and the MIDI devices a test describes
// (read through platform/testing/testing.h).
struct MessageBoxRecord {
    std::string text;  // in the code page
    std::string caption;
    unsigned type = 0;
    std::string utf8;  // the text in UTF-8, with the letters the code page lacks
};

struct SoundRecord {
    using Kind = SoundCue;
    Kind kind = Kind::Play;
    const void* image = nullptr;  // the WAVE image played, null for Stop
    uint64_t atMicros = 0;
};

struct MidiRecord {
    unsigned device = 0;
    DWORD message = 0;  // 0xFFFFFFFF records a midiOutReset
    uint64_t atMicros = 0;
};

struct TestMidiDevice {
    std::string name;
    bool capsReadable = true;  // false: midiOutGetDevCapsA fails for it
    bool opens = true;         // false: midiOutOpen fails for it
};

using PrintDialogAnswer = printing::DialogAnswer;

}  // namespace platform::testing

namespace platform {

class HeadlessBackend final : public Backend, midi::DeviceSource, printing::DialogStandIn {
public:
    bool open(std::string& error) override;
    void close() override {}
    bool enterFullScreen() override { return fullScreenAllowed; }
    void leaveFullScreen() override {}
    void show(bool v) override { visible = v; }
    void minimize() override { minimized = true; }
    void restore() override { minimized = false; }
    void raise() override { ++raises; }
    bool isMinimized() override { return minimized; }
    void keepKeyboard(bool keep) override { keyboardKept = keep; }
    void setTitle(const std::string& t) override { title = t; }
    void setIcon(const Surface& i) override { icon = i; }
    void present(const Surface& screen) override;
    bool pollEvent(InputEvent& event) override;
    bool waitEvent(int64_t timeoutMicros) override;
    void wake() override {}
    uintptr_t createCursor(const Surface&, int, int) override { return ++lastCursorId; }
    uintptr_t systemCursor(SystemCursor which) override { return which == SystemCursor::Arrow ? 1 : 2; }
    void destroyCursor(uintptr_t) override {}
    void setCursor(uintptr_t c) override { cursor = c; }
    void pointer(int& x, int& y) override {
        x = pointerX;
        y = pointerY;
    }
    int openAudio(int rate, AudioPull pull) override;
    void closeAudio() override;
    void resumeAudio(AudioLane lane) override { ++audioResumes[int(lane)]; }
    int audioLongestPull(AudioLane) override { return audioLongestPullFrames; }
    // The stand-in device: pulled by the test as a device thread would pull, the lanes together
    // or apart. -1 when closed, else the pull's answer (1: the lane may still sound, 0: quiet).
    int pullAudio(AudioLane lane, int16_t* frames, int count);

    void inject(const InputEvent& e);

    bool endsSessionOnSignals() const override { return false; }
    // The next writeFailuresLeft opens for writing fail with writeFailure; the next
    // allocationFailuresLeft allocations fail.
    int failsFileWrite() override { return takeOne(writeFailuresLeft) ? writeFailure.load() : 0; }
    bool failsAllocation() override { return takeOne(allocationFailuresLeft); }
    midi::DeviceSource* midiDevices() override { return this; }
    void soundCued(SoundCue cue, const void* image) override;
    int answerMessageBox(const std::string& text, const std::string& utf8, const std::string& caption, unsigned type,
                         int firstButton) override;
    bool modalIdle(HWND dialog) override;
    printing::DialogStandIn* printDialogs() override { return this; }

    bool displayAvailable = true;
    bool fullScreenAllowed = true;
    bool visible = false;
    bool minimized = false;
    int raises = 0;
    bool keyboardKept = false;
    std::string title;
    Surface icon;
    Surface lastFrame{800, 600, 0};
    bool keepFrames = true;
    int presents = 0;
    std::function<void(const Surface&)> onPresent;
    uintptr_t cursor = 0;
    uintptr_t lastCursorId = 100;
    int pointerX = 0, pointerY = 0;
    std::deque<InputEvent> events;
    bool fakeAudio = false;
    int audioOpens = 0;
    std::atomic<int> audioResumes[3] = {0, 0, 0};  // by AudioLane; wake() comes from any thread
    int audioLongestPullFrames = 0;
    std::atomic<int> writeFailure{0};  // opens for writing come from the page writer thread too
    std::atomic<int> writeFailuresLeft{0};
    std::atomic<int> allocationFailuresLeft{0};  // allocations come from any thread

    // The test's MIDI devices, until realMidi brings back the system's.
    std::vector<testing::TestMidiDevice> testMidiDevices{testing::TestMidiDevice{"Test MIDI Out"}};
    bool realMidi = false;
    std::mutex midiMutex;  // messages arrive on the timer thread
    std::vector<testing::MidiRecord> midiMessages;
    std::vector<testing::SoundRecord> sounds;
    std::vector<testing::MessageBoxRecord> messageBoxes;
    std::function<int(const testing::MessageBoxRecord&)> messageBoxAnswerer;
    std::function<void(HWND)> modalIdleHook;
    std::function<testing::PrintDialogAnswer()> printAnswerer;
    std::function<void(HWND)> printScript;
    int printDialogsShown = 0;
    Surface lastPrintedPage;
    std::vector<printing::DocumentReport> printedDocuments;

private:
    static bool takeOne(std::atomic<int>& left) {
        int n = left.load();
        while (n > 0)
            if (left.compare_exchange_weak(n, n - 1)) return true;
        return false;
    }
    std::mutex audioMutex_;  // the test pulls while another thread may close
    AudioPull audioPull_;

    midi::DeviceSet devices() override;
    void sent(unsigned device, uint32_t message) override;
    bool answer(printing::DialogAnswer& answer) override;
    void shown(HWND dialog) override;
    void pagePrinted(const Surface& page) override { lastPrintedPage = page; }
    void documentPrinted(const printing::DocumentReport& report) override { printedDocuments.push_back(report); }
    std::set<HWND> enterGiven_;  // the idle modal loops already answered as Enter would
};

std::unique_ptr<Backend> makeHeadlessBackend();
// The backend installed by resetPlatform (null when another one is in use).
HeadlessBackend* headlessBackend();

}  // namespace platform
