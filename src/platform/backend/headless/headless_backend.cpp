// The tests' backend: a pixel buffer, injected input and the test clock.
#include "platform/backend/headless/headless_backend.h"

#include "platform/kernel/clock.h"

namespace platform {

bool HeadlessBackend::open(std::string& error) {
    if (!displayAvailable) error = "no display (headless test without one)";
    return displayAvailable;
}

void HeadlessBackend::present(const Surface& screen) {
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

bool HeadlessBackend::waitEvent(int64_t timeoutMicros) {
    if (!events.empty()) return true;
    // Nothing can arrive while the test's thread waits here: time simply passes.
    if (timeoutMicros > 0 && clock::usingTestClock()) clock::sleepUntilMicros(clock::nowMicros() + uint64_t(timeoutMicros));
    return true;
}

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
    if (!fakeAudio) return 0;
    audioPull_ = std::move(pull);
    ++audioOpens;
    return rate;
}

void HeadlessBackend::closeAudio() {
    std::lock_guard lock(audioMutex_);
    audioPull_ = nullptr;
}

bool HeadlessBackend::pullAudio(int16_t* frames, int count) {
    std::lock_guard lock(audioMutex_);
    if (!audioPull_) return false;
    audioPull_(frames, count);
    return true;
}

std::unique_ptr<Backend> makeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

HeadlessBackend* headlessBackend() {
    if (!hasBackend()) return nullptr;
    return dynamic_cast<HeadlessBackend*>(&backend());
}

}  // namespace platform
