// The platform as tests drive it: the headless backend, the test clock and injected input.
// Nothing here is reached by the real program, which never calls resetPlatform.
#include "platform/testing/testing.h"

#include <cctype>

#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/system/system_drivers.h"
#include "platform/gdi/internal.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/files.h"
#include "platform/kernel/language.h"
#include "platform/kernel/service_reset.h"
#include "platform/mm/midi_driver.h"
#include "platform/mm/mixer.h"
#include "platform/mm/mmtimer.h"
#include "platform/user/cursor.h"
#include "platform/user/display.h"
#include "platform/user/modal.h"
#include "platform/user/queue.h"

namespace platform::testing {
namespace {

// Lets a test set up the platform, feed it input and read back what it did, with the settings and
// the records held on one headless backend. headless() finds that backend and runs resetPlatform
// first when there is none, so a test's first call may be a setting. A later reset puts a new
// backend in place, so settings made before it are lost and references to its lists or surfaces
// must be fetched again. Injected input is pumped into the platform at once, and pumpMessages then
// dispatches the messages that are waiting.
HeadlessBackend& headless() {
    HeadlessBackend* h = headlessBackend();
    if (!h) {
        resetPlatform();
        h = headlessBackend();
    }
    return *h;
}

}  // namespace

void useFakeAudioDevice(int longestPull) {
    headless().fakeAudio = true;
    headless().audioLongestPullFrames = longestPull;
}
// The lane pull answers -1 for a closed device, 0 for quiet and 1 for sound; here 0 and 1 both
// count as true, so silence is not taken for a closed device.
bool pullAudio(int16_t* stereo, int frames) { return headless().pullAudio(AudioLane::Both, stereo, frames) >= 0; }
int pullAudioLane(AudioLane lane, int16_t* stereo, int frames) { return headless().pullAudio(lane, stereo, frames); }
int audioResumes(AudioLane lane) { return headless().audioResumes[int(lane)].load(); }
int audioDeviceOpens() { return headless().audioOpens; }

namespace {

// Pumping after each event hands them to the platform one at a time, in the order of the calls.
void inject(InputEvent e) {
    headless().inject(e);
    queue::pumpBackend();
}

// The button is 1 for a move as well; the kind tells the events apart.
InputEvent mouseEvent(InputEvent::Kind kind, int x, int y) {
    InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.button = 1;
    return e;
}

// The character a key makes without Shift: 'A' (65) gives 'a' (97), and a digit's key code is its
// own character. Enter gives a carriage return, as in WM_CHAR, and 0 stands for a key that makes
// no character here.
unsigned charOfKey(int vk) {
    if (vk >= 'A' && vk <= 'Z') return unsigned(std::tolower(vk));
    if (vk >= '0' && vk <= '9') return unsigned(vk);
    switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_ESCAPE: return 27;
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    default: return 0;
    }
}

}  // namespace

void resetPlatform() {
    // No timer callback may be sending MIDI to the backend that is about to go.
    mmtimer::killAll();
    // The audio device is closed on the backend that opened it, before that backend goes: the
    // mixer's closer thread may be looking at the device while nothing sounds.
    mixer::stop();
    // The records and settings of the previous test go with the old backend.
    setBackend(makeHeadlessBackend(), systemDrivers());
    // Time is back at 0 before the services reset, so one that reads the clock while resetting
    // gets the new time.
    clock::useTestClock(true);
    for (auto& reset : serviceResets()) reset();
}

const Surface& screen() { return display::composed(); }
int presentCount() { return headless().presents; }
const Surface& lastPresented() { return headless().lastFrame; }
void keepPresentedFrames(bool keep) { headless().keepFrames = keep; }
void watchPresents(std::function<void(const Surface&)> watcher) { headless().onPresent = std::move(watcher); }

void moveMouse(int x, int y) { inject(mouseEvent(InputEvent::Kind::MouseMove, x, y)); }
void pressMouse(int x, int y) { inject(mouseEvent(InputEvent::Kind::MouseDown, x, y)); }
void releaseMouse(int x, int y) { inject(mouseEvent(InputEvent::Kind::MouseUp, x, y)); }
// The move comes first, so the pointer is already there when the button goes down.
void click(int x, int y) {
    moveMouse(x, y);
    pressMouse(x, y);
    releaseMouse(x, y);
}

void pressKey(int vk) {
    InputEvent e;
    e.kind = InputEvent::Kind::KeyDown;
    e.vk = vk;
    e.ch = charOfKey(vk);
    inject(e);
    // The same event is sent again, so the key up carries the same key and character as the key
    // down.
    e.kind = InputEvent::Kind::KeyUp;
    inject(e);
}

// Modifiers go down in the order listed, then the key goes down and up, then the modifiers go up
// in that same order, so they are held for the whole stroke. For {VK_CONTROL}, 'Z' that is Ctrl
// down, Z down, Z up, Ctrl up, with no character on Z.
void pressKeyWith(std::initializer_list<int> modifiers, int vk) {
    InputEvent e;
    e.kind = InputEvent::Kind::KeyDown;
    bool control = false;
    for (int m : modifiers) {
        e.vk = m;
        control = control || m == VK_CONTROL || m == VK_MENU;
        inject(e);
    }
    // With Ctrl or Alt held a letter makes no character, as on the real keyboard.
    e.vk = vk;
    e.ch = control ? 0 : charOfKey(vk);
    inject(e);
    e.kind = InputEvent::Kind::KeyUp;
    inject(e);
    // A modifier going up must not carry the character of the key before it.
    e.ch = 0;
    for (int m : modifiers) {
        e.vk = m;
        inject(e);
    }
}

void holdKey(int vk, bool down) {
    InputEvent e;
    e.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    e.vk = vk;
    inject(e);
}

void typeChar(char ch) {
    InputEvent e;
    e.kind = InputEvent::Kind::KeyDown;
    // Key codes of letters are their capitals: 'a' gives key 65 with character 97. The casts keep
    // a byte above 127 from turning negative, which isalpha and toupper do not accept.
    e.vk = std::isalpha((unsigned char)ch) ? std::toupper((unsigned char)ch) : (ch == ' ' ? VK_SPACE : (unsigned char)ch);
    e.ch = (unsigned char)ch;
    inject(e);
    e.kind = InputEvent::Kind::KeyUp;
    inject(e);
}

void focusApp(bool gained) {
    InputEvent e;
    e.kind = gained ? InputEvent::Kind::FocusGained : InputEvent::Kind::FocusLost;
    inject(e);
}

void dropFiles(std::vector<std::string> paths) {
    InputEvent e;
    e.kind = InputEvent::Kind::FilesDropped;
    e.files = std::move(paths);
    inject(e);
}

void requestClose() {
    InputEvent e;
    e.kind = InputEvent::Kind::CloseRequested;
    inject(e);
}

// Without the platform:: this would call itself for ever; the same goes for setDialogBaseUnits
// below.
HCURSOR currentCursor() { return platform::currentCursor(); }

void answerMessageBoxes(std::function<int(const MessageBoxRecord&)> answerer) {
    headless().messageBoxAnswerer = std::move(answerer);
}
const std::vector<MessageBoxRecord>& messageBoxes() { return headless().messageBoxes; }
void clearMessageBoxes() { headless().messageBoxes.clear(); }

void onModalIdle(std::function<void(HWND dialog)> hook) { headless().modalIdleHook = std::move(hook); }
void setDialogBaseUnits(int x, int y) { platform::setDialogBaseUnits(x, y); }

// A count of 0 or less ends the failures.
void failAllocations(int count) { headless().allocationFailuresLeft = count > 0 ? count : 0; }
void failFileWrites(int err, int count) {
    headless().writeFailure = err;
    headless().writeFailuresLeft = count > 0 ? count : 0;
}

const std::vector<SoundRecord>& sounds() { return headless().sounds; }
void clearSounds() { headless().sounds.clear(); }

const std::vector<MidiRecord>& midiMessages() { return headless().midiMessages; }
// The timer thread may be sending MIDI, so the list is emptied under the backend's lock.
void clearMidiMessages() {
    HeadlessBackend& h = headless();
    std::lock_guard lock(h.midiMutex);
    h.midiMessages.clear();
}
void useMidiDevices(std::vector<TestMidiDevice> devices) {
    headless().testMidiDevices = std::move(devices);
    headless().realMidi = false;
    // The devices are listed again only after both fields are set, so the new list is the one
    // found.
    midi::enumerateAgain();
}
void useRealMidiDevices() {
    headless().realMidi = true;
    midi::enumerateAgain();
}


void answerPrintDialogs(std::function<PrintDialogAnswer()> answerer) { headless().printAnswerer = std::move(answerer); }
void scriptPrintDialogs(std::function<void(HWND dialog)> script) { headless().printScript = std::move(script); }
int printDialogsShown() { return headless().printDialogsShown; }
const Surface& lastPrintedPage() { return headless().lastPrintedPage; }
const std::vector<PrintedDocument>& printedDocuments() { return headless().printedDocuments; }

// Stock objects add 0 and the others 1. A test compares the count before and after a paint, not
// with a fixed number.
int liveGdiObjects() {
    int n = 0;
    for (const auto& [handle, o] : gdi::objectTable().byHandle) n += !o->stock;
    return n;
}
int liveDeviceContexts() { return int(gdi::dcTable().byHandle.size()); }

void setLanguageEnvironment(std::vector<std::pair<std::string, std::string>> variables) {
    language::readEnvironmentFrom(std::move(variables));
}

int pumpMessages() {
    int n = 0;
    MSG msg;
    // The limit ends the loop when handlers keep posting new messages or a window never validates
    // its paint.
    while (n < 1000000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // PM_REMOVE has taken the quit message out, so it is posted again with its exit code
            // for the loop it was meant for. It is not counted.
            PostQuitMessage(int(msg.wParam));
            break;
        }
        // Translating a key down posts its WM_CHAR, which a later turn of this loop dispatches and
        // counts too.
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        ++n;
    }
    return n;
}

}  // namespace platform::testing
