// The screen: top-level window surfaces composed in z-order and presented only when the picture
// is complete; also whether the application is active, as WM_ACTIVATEAPP reports it.
#include "platform/user/display.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "platform/backend/backend.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/language.h"
#include "platform/kernel/trace.h"
#include "platform/kernel/service_reset.h"
#include "platform/user/session_end.h"

namespace platform::display {
namespace {

struct State {
    bool open = false;
    bool dirty = false;
    bool active = false;
    bool shownOnce = false;
    int presents = 0;
    Surface screen{800, 600, 0};
};

State& state() {
    static State s;
    return s;
}

void compose(Surface& out) {
    std::fill(out.pixels.begin(), out.pixels.end(), 0u);
    const auto& tl = windows::topLevels();
    for (HWND h : tl) {
        Window* w = windows::find(h);
        if (!w || !w->visible || !w->surface) continue;
        const Surface& src = *w->surface;
        for (int y = 0; y < src.height; ++y) {
            int sy = w->rect.top + y;
            if (sy < 0 || sy >= out.height) continue;
            int x0 = std::max(0, int(-w->rect.left));
            int x1 = std::min(src.width, out.width - int(w->rect.left));
            if (x1 <= x0) continue;
            if (w->colourKeyed) {
                const uint32_t* from = src.row(y);
                uint32_t* to = out.row(sy) + w->rect.left;
                for (int x = x0; x < x1; ++x)
                    if ((from[x] & 0xFFFFFF) != w->colourKey) to[x] = from[x];
                continue;
            }
            std::copy(src.row(y) + x0, src.row(y) + x1, out.row(sy) + w->rect.left + x0);
        }
    }
}

ServiceReset resetHook([] { reset(); });

// A caller spinning on GetTickCount sleeps for the next tick: what it drew shows meanwhile.
const bool kShownBeforeTickSleep = (clock::beforeTickSleep([] { flush(); }), true);

}  // namespace

namespace {

// How long a display may take to answer a new connection: a local one answers in milliseconds,
// one over a network in a fraction of a second.
constexpr auto kAnswerLimit = std::chrono::seconds(2);

std::string cannotOpenLine(const std::string& error) {
    // The terminal reads UTF-8, as the translations are stored.
    return "tintwell: " +
           language::withArgument(language::translate("platform", "cannot open the display: %s"), error) + "\n";
}

[[noreturn]] void cannotOpen(const std::string& error) {
    std::fputs(cannotOpenLine(error).c_str(), stderr);
    std::exit(1);
}

}  // namespace

void ensureReachable() {
    // A display that takes the connection and never answers (a hung server, a forwarding that
    // leads nowhere) would hold the start inside the window system's library for ever. Nothing
    // has started yet, so past the limit the watch writes the line and ends the process itself,
    // on a copy of stderr of its own (the backend may hold stderr back while it connects).
    const std::string late = cannotOpenLine(backend().unanswered());
    const int err = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    std::mutex m;
    std::condition_variable answered;
    bool done = false;
    std::thread watch([&] {
        std::unique_lock<std::mutex> lock(m);
        if (answered.wait_for(lock, kAnswerLimit, [&] { return done; })) return;
        (void)!::write(err, late.data(), late.size());
        ::_exit(1);
    });
    std::string error;
    const bool reached = backend().connect(error);
    {
        std::lock_guard<std::mutex> lock(m);
        done = true;
    }
    answered.notify_one();
    watch.join();
    if (err >= 0) ::close(err);
    if (!reached) cannotOpen(error);
}

bool ensureOpen() {
    auto& s = state();
    if (s.open) return true;
    std::string error;
    trace::mark("connecting to the display");
    // A connection lost inside the window system's library ends the session from there.
    backend().onDisplayLostNow(&session::displayLost);
    if (!backend().open(error)) cannotOpen(error);
    s.open = true;
    trace::mark("display connected");
    // From the moment there is a window, the session's end saves the page (tests drive it).
    if (backend().endsSessionOnSignals()) session::watchSignals();
    return true;
}

void windowShown(Window* w) {
    auto& s = state();
    // A window laid over the others (a ring round the pointer) is only a part of the picture:
    // the backend's window is shown already.
    if ((w->exStyle & (WS_EX_LAYERED | WS_EX_TRANSPARENT)) == (WS_EX_LAYERED | WS_EX_TRANSPARENT) && s.shownOnce) {
        markDirty();
        return;
    }
    if (!s.shownOnce) trace::mark("showing the window");
    backend().show(true);
    if (!s.shownOnce) trace::mark("window shown");
    markDirty();
    if (!s.shownOnce) {
        s.shownOnce = true;
        setAppActive(true);
        if (!windows::focus()) windows::setFocus(w);
    }
}

void setAppActive(bool active) {
    auto& s = state();
    if (s.active == active) return;
    s.active = active;
    for (HWND h : std::vector<HWND>(windows::topLevels()))
        if (windows::find(h)) SendMessageA(h, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
}

bool appActive() { return state().active; }

void markDirty() { state().dirty = true; }

void presentNow() {
    auto& s = state();
    s.dirty = false;
    if (!s.open || session::displayGone()) return;
    const auto& tl = windows::topLevels();
    // The common case, the main window alone and covering the screen, needs no composing.
    Window* only = tl.size() == 1 ? windows::find(tl[0]) : nullptr;
    if (only && only->visible && only->surface && only->rect.left == 0 && only->rect.top == 0 &&
        only->surface->width == 800 && only->surface->height == 600) {
        backend().present(*only->surface);
    } else {
        compose(s.screen);
        backend().present(s.screen);
    }
    ++s.presents;
    if (s.presents == 1) trace::mark("first screen on the display");
}

void presentIfIdle() {
    if (state().dirty && !windows::anyPaintPending()) presentNow();
}

void flush() {
    if (state().dirty) presentNow();
}

const Surface& composed() {
    compose(state().screen);
    return state().screen;
}

int presentCount() { return state().presents; }

void reset() {
    auto& s = state();
    s = State{};
}

}  // namespace platform::display
