// The tests' backend: a pixel buffer, injected input and the test clock.
#include "platform/backend/headless/headless_backend.h"

#include "platform/kernel/clock.h"
#include "platform/user/modal.h"

namespace platform {
namespace {

constexpr size_t kMaxSoundRecords = 1 << 16;

// Messages given to this port go nowhere; the ones a test can read back are those recorded by
// HeadlessBackend::sent.
class SilentPort : public midi::Port {
    void send(uint8_t, uint8_t, uint8_t) override {}
    void reset() override {}
};

std::unique_ptr<midi::Port> openSilentPort() { return std::make_unique<SilentPort>(); }

}  // namespace

bool HeadlessBackend::open(std::string& error) {
    if (!displayAvailable) error = "no display (headless test without one)";
    return displayAvailable;
}

void HeadlessBackend::present(const Surface& screen) {
    // The frame is stored and counted before the hook runs, so onPresent already sees this present
    // in lastFrame and presents.
    if (keepFrames) lastFrame = screen;
    ++presents;
    if (onPresent) onPresent(screen);
}

bool HeadlessBackend::pollEvent(InputEvent& event) {
    if (events.empty()) return false;
    event = events.front();
    events.pop_front();
    return true;
}

// The answer is true even when the wait ran out with no event, so a caller must still ask
// pollEvent. With a zero or negative timeout, or without the test clock, it returns at once and no
// time passes.
bool HeadlessBackend::waitEvent(int64_t timeoutMicros) {
    if (!events.empty()) return true;
    // Nothing can arrive while the test's thread waits here: time simply passes.
    if (timeoutMicros > 0 && clock::usingTestClock()) clock::sleepUntilMicros(clock::nowMicros() + uint64_t(timeoutMicros));
    return true;
}

// Pointer position and minimized state change here, at injection, not when the event is polled;
// with several events queued they already show the last one.
void HeadlessBackend::inject(const InputEvent& e) {
    if (e.kind == InputEvent::Kind::MouseMove || e.kind == InputEvent::Kind::MouseDown ||
        e.kind == InputEvent::Kind::MouseUp) {
        pointerX = e.x;
        pointerY = e.y;
    }
    if (e.kind == InputEvent::Kind::Minimized) minimized = true;
    if (e.kind == InputEvent::Kind::Restored) minimized = false;
    events.push_back(e);
}

int HeadlessBackend::openAudio(int rate, AudioPull pull) {
    std::lock_guard lock(audioMutex_);
    // A refused open returns rate 0 and leaves both the stored pull and audioOpens as they were.
    if (!fakeAudio) return 0;
    audioPull_ = std::move(pull);
    ++audioOpens;
    return rate;
}

void HeadlessBackend::closeAudio() {
    std::lock_guard lock(audioMutex_);
    audioPull_ = nullptr;
}

int HeadlessBackend::pullAudio(AudioLane lane, int16_t* frames, int count) {
    // The lock is held through the callback, so closeAudio waits for a running pull and none
    // starts after it until the next open. The callback must not open or close audio itself: the
    // mutex is not recursive.
    std::lock_guard lock(audioMutex_);
    if (!audioPull_) return -1;
    return audioPull_(lane, frames, count) ? 1 : 0;
}

midi::DeviceSet HeadlessBackend::devices() {
    if (realMidi) return midi::systemDevices();
    midi::DeviceSet set;
    for (const testing::TestMidiDevice& d : testMidiDevices)
        set.devices.push_back(midi::Device{d.name, MOD_MIDIPORT, 0, 0, d.opens ? openSilentPort : nullptr, d.capsReadable});
    // Like the system's mapper, it is there even without devices.
    set.mapper = midi::Device{"Test MIDI Mapper", MOD_MIDIPORT, 0, 0, openSilentPort};
    return set;
}

void HeadlessBackend::sent(unsigned device, uint32_t message) {
    std::lock_guard lock(midiMutex);
    midiMessages.push_back({device, message, clock::nowMicros()});
}

void HeadlessBackend::soundCued(SoundCue cue, const void* image) {
    // At 65536 records the oldest 32768 are dropped before the new one is added, leaving 32769;
    // indexes a test kept from before then no longer fit.
    if (sounds.size() >= kMaxSoundRecords) sounds.erase(sounds.begin(), sounds.begin() + kMaxSoundRecords / 2);
    sounds.push_back({cue, image, clock::nowMicros()});
}

int HeadlessBackend::answerMessageBox(const std::string& text, const std::string& utf8, const std::string& caption,
                                      unsigned type, int firstButton) {
    messageBoxes.push_back({text, caption, type, utf8});
    return messageBoxAnswerer ? messageBoxAnswerer(messageBoxes.back()) : firstButton;
}

// A dialog's first idle call sends it IDOK; if it is still running at the next one, the handle is
// already in enterGiven_ and the loop is ended with result 0.
bool HeadlessBackend::modalIdle(HWND dialog) {
    if (modalIdleHook) {
        auto run = modalIdleHook;  // the hook may replace itself
        run(dialog);
        return true;
    }
    // Nothing can arrive while a test waits here: answer as Enter would, once, then end it.
    if (enterGiven_.insert(dialog).second)
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    else
        endModal(dialog, 0);
    return true;
}

bool HeadlessBackend::answer(printing::DialogAnswer& answer) {
    // Counted on both paths, whether a script drives the real dialog or the answer is given here.
    ++printDialogsShown;
    if (printScript) return false;  // the real dialog, driven by the script
    answer = printAnswerer ? printAnswerer() : printing::DialogAnswer{};
    return true;
}

void HeadlessBackend::shown(HWND dialog) {
    if (printScript) printScript(dialog);
}

std::unique_ptr<Backend> makeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

HeadlessBackend* headlessBackend() {
    if (!hasBackend()) return nullptr;
    return dynamic_cast<HeadlessBackend*>(&backend());
}

}  // namespace platform
