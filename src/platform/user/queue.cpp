// The message calls (GetMessageA, PeekMessageA, PostMessageA, SendMessageA, SetTimer ...): input
// from the backend turned into messages, delivered in the classic order, waiting without spinning.
#include "platform/user/queue.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <deque>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/trace.h"
#include "platform/user/drop_target.h"
#include "platform/user/display.h"
#include "platform/user/remote_windows.h"
#include "platform/user/modal.h"
#include "platform/user/session_end.h"
#include "platform/user/startup_notice.h"
#include "platform/kernel/service_reset.h"
#include "platform/user/ui_thread.h"
#include "platform/user/window.h"

namespace platform::queue {
namespace {

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    uint64_t interval;
    uint64_t due;
    TIMERPROC proc;
};

struct State {
    std::deque<MSG> posted;
    std::vector<Timer> timers;
    bool quit = false;
    int quitCode = 0;
    HWND capture = nullptr;
    POINT pointer{0, 0};
    bool pointerKnown = false;  // a position has come from the pointer itself
    bool leftDown = false;
    bool leftPressed = false;  // the left button went down since GetAsyncKeyState last asked
    // Which virtual keys are down, as the keyboard last reported them.
    bool keysDown[256] = {};
    std::chrono::steady_clock::time_point lastPoll{};
    int mainClosing = 0;  // the main window's WM_CLOSE is being handled (its farewell shows)
};

State& state() {
    static State s;
    return s;
}

// While another program has the focus (or the window is minimised) the timers tick at most
// once a second, all on the same whole second, as desktops do for programs in the background:
// a program that only counts ticks then costs one wake a second.
constexpr uint64_t kBackgroundTick = 1000000;

uint64_t nextDue(const Timer& t, uint64_t now) {
    if (display::appActive() || t.interval >= kBackgroundTick) return now + t.interval;
    return (now / kBackgroundTick + 1) * kBackgroundTick;
}

// Back in front: each timer keeps its own period again from now.
void timersToForeground() {
    uint64_t now = clock::nowMicros();
    for (auto& t : state().timers) t.due = std::min(t.due, now + t.interval);
}

ServiceReset resetHook([] { reset(); });

bool inRange(UINT msg, UINT lo, UINT hi) { return (lo == 0 && hi == 0) || (msg >= lo && msg <= hi); }

DWORD msgTime() { return DWORD(clock::nowMicros() / 1000); }

void post(HWND h, UINT m, WPARAM w, LPARAM l) {
    MSG msg{h, m, w, l, msgTime(), state().pointer};
    state().posted.push_back(msg);
}

Window* keyboardTarget() {
    Window* w = windows::find(windows::focus());
    if (!w) w = windows::find(GetActiveWindow());
    return w;
}

LPARAM clientPoint(Window* w, int x, int y) {
    POINT o = windows::clientOrigin(w);
    return MAKELPARAM(WORD(int16_t(x - o.x)), WORD(int16_t(y - o.y)));
}

void mouse(const InputEvent& e) {
    auto& s = state();
    s.pointer = POINT{e.x, e.y};
    s.pointerKnown = true;
    // Pressed by the person, wherever it went (a disabled window, or none).
    if (e.kind == InputEvent::Kind::MouseDown && e.button == 1) s.leftPressed = true;
    Window* target = windows::find(s.capture);
    if (!target) target = windows::windowAt(e.x, e.y);
    target = modalInputTarget(target, false);
    if (!target || !windows::isEnabledForInput(target)) return;  // a disabled window gets no input
    UINT msg = WM_MOUSEMOVE;
    if (e.kind == InputEvent::Kind::MouseDown) {
        msg = e.button == 1 ? WM_LBUTTONDOWN : e.button == 2 ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
        if (e.button == 1) s.leftDown = true;
    } else if (e.kind == InputEvent::Kind::MouseUp) {
        msg = e.button == 1 ? WM_LBUTTONUP : e.button == 2 ? WM_RBUTTONUP : WM_MBUTTONUP;
        if (e.button == 1) s.leftDown = false;
    }
    HWND h = target->handle;
    if (msg == WM_MOUSEMOVE || msg == WM_LBUTTONDOWN) {
        SendMessageA(h, WM_SETCURSOR, (WPARAM)h, MAKELPARAM(1, msg));
        target = windows::find(h);
        if (!target || !windows::isEnabledForInput(target)) return;
    }
    LPARAM lp = clientPoint(target, e.x, e.y);
    WPARAM wp = s.leftDown ? MK_LBUTTON : 0;
    // Like the classic queue, only the latest pointer position waits in the queue.
    if (msg == WM_MOUSEMOVE && !s.posted.empty() && s.posted.back().message == WM_MOUSEMOVE &&
        s.posted.back().hwnd == h) {
        s.posted.back().lParam = lp;
        s.posted.back().wParam = wp;
        s.posted.back().pt = s.pointer;
        return;
    }
    post(h, msg, wp, lp);
}

void key(const InputEvent& e) {
    Window* target = modalInputTarget(keyboardTarget(), true);
    if (!target || !windows::isEnabledForInput(target)) {
        // No message will carry this key: the key state follows it now, so a Ctrl let go
        // during a fill is not still held afterwards.
        if (e.vk > 0 && e.vk < 256) state().keysDown[e.vk] = e.kind == InputEvent::Kind::KeyDown;
        return;
    }
    UINT msg = e.kind == InputEvent::Kind::KeyDown ? WM_KEYDOWN : WM_KEYUP;
    // The character the key produced travels in the scan-code bits for TranslateMessage.
    LPARAM lp = 1 | (LPARAM(e.ch & 0xFF) << 16);
    if (e.repeat) lp |= LPARAM(1) << 30;
    if (msg == WM_KEYUP) lp |= (LPARAM(3) << 30);
    post(target->handle, msg, WPARAM(e.vk), lp);
}

void translate(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
    case K::MouseMove:
    case K::MouseDown:
    case K::MouseUp: mouse(e); break;
    case K::KeyDown:
    case K::KeyUp: key(e); break;
    case K::Char: break;
    case K::FocusGained:
        display::setAppActive(true);
        timersToForeground();
        break;
    case K::FocusLost:
        // Keys let go in another program never reach this one.
        std::fill(std::begin(state().keysDown), std::end(state().keysDown), false);
        display::setAppActive(false);
        break;
    case K::Minimized: break;
    case K::Restored:
    case K::Exposed: display::markDirty(); break;
    case K::FilesDropped: windows::deliverDrop(e.files); break;
    // Nothing may reach the window system any more: save and leave.
    case K::DisplayLost: session::displayLost(e.why ? e.why : "the display was lost");
    case K::CloseRequested: {
        // Asked again while the program is already closing: the person (or the desktop) wants
        // it gone now.
        if (state().mainClosing > 0) session::end(0);
        HWND target = GetActiveWindow();
        if (!target) target = windows::mainWindow();
        if (target) post(target, WM_CLOSE, 0, 0);
        break;
    }
    }
}

// The backend is asked at most every half millisecond: the flood fill looks at the queue once
// per pixel and must not pay for a window-system round trip, nor even a clock reading, each time.
void pumpBackendThrottled() {
    static unsigned calls = 0;
    if (++calls % 16 != 0) return;
    auto now = std::chrono::steady_clock::now();
    if (now - state().lastPoll < std::chrono::microseconds(500)) return;
    pumpBackend();
}

// Like the classic key state, GetKeyState answers for the key message being handled: a Ctrl+Z
// read from the queue sees Ctrl down even when Ctrl was let go before the Z was handled.
void noteKeyState(const MSG& m) {
    bool down = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
    if (!down && m.message != WM_KEYUP && m.message != WM_SYSKEYUP) return;
    if (m.wParam > 0 && m.wParam < 256) state().keysDown[m.wParam] = down;
}

bool matches(const MSG& m, HWND filter, UINT lo, UINT hi) {
    return (!filter || m.hwnd == filter) && inRange(m.message, lo, hi);
}

bool takePosted(MSG* out, HWND filter, UINT lo, UINT hi, bool remove) {
    auto& s = state();
    for (auto it = s.posted.begin(); it != s.posted.end(); ++it) {
        if (!matches(*it, filter, lo, hi)) continue;
        *out = *it;
        if (remove) {
            s.posted.erase(it);
            noteKeyState(*out);
        }
        return true;
    }
    return false;
}

bool fetch(MSG* out, HWND filter, UINT lo, UINT hi, bool remove) {
    auto& s = state();
    runUiThreadTasks();
    pumpBackendThrottled();
    if (takePosted(out, filter, lo, hi, remove)) return true;
    if (s.quit && !filter && inRange(WM_QUIT, lo, hi)) {
        *out = MSG{nullptr, WM_QUIT, WPARAM(s.quitCode), 0, msgTime(), s.pointer};
        if (remove) s.quit = false;
        return true;
    }
    if (inRange(WM_PAINT, lo, hi)) {
        if (Window* w = windows::nextToPaint(filter)) {
            // A paint comes only when no input waits, also input the window system holds that
            // the throttled pump has not yet read: a program that drops what queued during its
            // paint would otherwise drop clicks made before it.
            const size_t waiting = s.posted.size();
            pumpBackend();
            if (s.posted.size() != waiting && takePosted(out, filter, lo, hi, remove)) return true;
            *out = MSG{w->handle, WM_PAINT, 0, 0, msgTime(), s.pointer};
            return true;
        }
    }
    if (inRange(WM_TIMER, lo, hi) && !s.timers.empty()) {
        uint64_t now = clock::nowMicros();
        for (auto& t : s.timers) {
            if (t.due > now || (filter && t.hwnd != filter)) continue;
            *out = MSG{t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), msgTime(), s.pointer};
            if (remove) t.due = nextDue(t, now);
            return true;
        }
    }
    return false;
}

int64_t nextTimerIn() {
    auto& s = state();
    if (s.timers.empty()) return -1;
    uint64_t now = clock::nowMicros();
    uint64_t best = UINT64_MAX;
    for (auto& t : s.timers) best = std::min(best, t.due);
    return best <= now ? 0 : int64_t(best - now);
}

}  // namespace

void pumpBackend() {
    auto& s = state();
    s.lastPoll = std::chrono::steady_clock::now();
    if (!hasBackend()) return;
    InputEvent e;
    while (backend().pollEvent(e)) translate(e);
}

void wake() {
    if (hasBackend()) backend().wake();
}

void forgetWindow(HWND h) {
    auto& s = state();
    // The keys a destroyed window never read still went up or down.
    for (const MSG& m : s.posted)
        if (m.hwnd == h) noteKeyState(m);
    std::erase_if(s.posted, [h](const MSG& m) { return m.hwnd == h; });
    std::erase_if(s.timers, [h](const Timer& t) { return t.hwnd == h; });
    if (s.capture == h) s.capture = nullptr;
}

void setCapture(HWND h) { state().capture = h; }
HWND capture() { return state().capture; }
POINT pointer() { return state().pointer; }
bool pointerKnown() { return state().pointerKnown; }
bool quitPending() { return state().quit; }

void waitForWork(int64_t timeoutMicros) {
    int64_t t = nextTimerIn();
    if (t >= 0 && (timeoutMicros < 0 || t < timeoutMicros)) timeoutMicros = t;
    display::presentIfIdle();
    if (!hasBackend() || backend().waitEvent(timeoutMicros)) pumpBackend();
}

void reset() { state() = State{}; }

}  // namespace platform::queue

using namespace platform;

BOOL GetMessageA(LPMSG msg, HWND filter, UINT lo, UINT hi) {
    static bool first = (trace::mark("waiting for the child"), true);
    (void)first;
    for (;;) {
        if (queue::fetch(msg, filter, lo, hi, true)) return msg->message != WM_QUIT;
        if (notice::showIfDue()) continue;  // what queued meanwhile comes first
        queue::waitForWork(-1);
    }
}

BOOL PeekMessageA(LPMSG msg, HWND filter, UINT lo, UINT hi, UINT flags) {
    clock::noteActivity();
    MSG m;
    if (!queue::fetch(&m, filter, lo, hi, (flags & PM_REMOVE) != 0)) {
        display::presentIfIdle();
        return FALSE;
    }
    if (msg) *msg = m;
    return TRUE;
}

BOOL PostMessageA(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (h && !windows::find(h)) return FALSE;
    queue::post(h, m, w, l);
    queue::wake();
    return TRUE;
}

LRESULT SendMessageA(HWND h, UINT m, WPARAM w, LPARAM l) {
    // The one message that may go to another running copy's window: its data travels with it.
    if (m == WM_COPYDATA && l && instance::isForeignHandle(reinterpret_cast<uintptr_t>(h))) {
        const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(l);
        if (cds->cbData > instance::kMaxPayload || (cds->cbData && !cds->lpData)) return 0;
        const std::string payload(static_cast<const char*>(cds->lpData), cds->cbData);
        return instance::callRemoteWindow(reinterpret_cast<uintptr_t>(h), instance::RemoteOp::CopyData,
                                          int(uint32_t(cds->dwData)), payload);
    }
    Window* win = windows::find(h);
    if (!win || !win->proc) return 0;
    return win->proc(h, m, w, l);
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, DWORD(clock::nowMicros() / 1000));
        return 0;
    }
    Window* w = windows::find(msg->hwnd);
    if (!w || !w->proc) return 0;
    const bool mainCloses = msg->message == WM_CLOSE && msg->hwnd == windows::mainWindow();
    if (mainCloses) ++queue::state().mainClosing;
    const unsigned paintsBegun = w->paintsBegun;
    LRESULT r = w->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    if (mainCloses) --queue::state().mainClosing;
    if (msg->message == WM_PAINT) {
        // A paint handler that did not validate would be asked again for ever; one that did
        // may have asked for another paint after its EndPaint, which must stay asked for.
        Window* still = windows::find(msg->hwnd);
        if (still && still->paintsBegun == paintsBegun) windows::validate(still);
    }
    return r;
}

SHORT GetKeyState(int vk) {
    if (vk <= 0 || vk >= 256) return 0;
    return queue::state().keysDown[vk] ? SHORT(0x8000) : SHORT(0);
}

SHORT GetAsyncKeyState(int vk) {
    auto& s = queue::state();
    if (vk == VK_LBUTTON) {
        SHORT r = SHORT((s.leftDown ? 0x8000 : 0) | (s.leftPressed ? 1 : 0));
        s.leftPressed = false;
        return r;
    }
    return GetKeyState(vk);
}

void mouse_event(DWORD flags, DWORD, DWORD, DWORD, ULONG_PTR) {
    auto& s = queue::state();
    InputEvent e;
    e.x = s.pointer.x;
    e.y = s.pointer.y;
    e.button = 1;
    if (flags & MOUSEEVENTF_LEFTDOWN) {
        e.kind = InputEvent::Kind::MouseDown;
        queue::translate(e);
    }
    if (flags & MOUSEEVENTF_LEFTUP) {
        e.kind = InputEvent::Kind::MouseUp;
        queue::translate(e);
    }
    queue::wake();
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || msg->message != WM_KEYDOWN) return FALSE;
    unsigned ch = unsigned((msg->lParam >> 16) & 0xFF);
    if (!ch) return FALSE;
    // The character comes next, before any later key or pointer input.
    auto& s = queue::state();
    s.posted.push_front(MSG{msg->hwnd, WM_CHAR, WPARAM(ch), msg->lParam, msg->time, msg->pt});
    return TRUE;
}

void PostQuitMessage(int code) {
    auto& s = queue::state();
    s.quit = true;
    s.quitCode = code;
    queue::wake();
}

UINT_PTR SetTimer(HWND h, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    if (h && !windows::find(h)) return 0;
    auto& s = queue::state();
    uint64_t interval = uint64_t(std::max<UINT>(elapse, 10)) * 1000;
    for (auto& t : s.timers)
        if (t.hwnd == h && t.id == id) {
            t.interval = interval;
            t.due = clock::nowMicros() + interval;
            t.proc = proc;
            return id;
        }
    s.timers.push_back(queue::Timer{h, id, interval, clock::nowMicros() + interval, proc});
    return h ? id : s.timers.size();
}

BOOL KillTimer(HWND h, UINT_PTR id) {
    auto& s = queue::state();
    size_t before = s.timers.size();
    std::erase_if(s.timers, [&](const queue::Timer& t) { return t.hwnd == h && t.id == id; });
    std::erase_if(s.posted, [&](const MSG& m) { return m.hwnd == h && m.message == WM_TIMER && m.wParam == id; });
    return s.timers.size() != before;
}
