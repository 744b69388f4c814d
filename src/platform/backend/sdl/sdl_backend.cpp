// The real backend: one SDL2 window that shows the program's 800x600 screen, and SDL's audio.
//
// Full screen covers the whole display (SDL's desktop full screen: the monitor's mode is never
// changed) with the aspect kept and black bars on the other axis; on X11 the window is mapped
// already full screen (sdl_x11_full_screen.h). Where full screen is off or refused the screen is a
// window like any other program's: the desktop's frame and title, 800x600 inside, centred. Frames are shown letterboxed and sharp, only what
// changed being sent (sdl_present.h); events become the platform's (sdl_events.h), pointer
// positions in 800x600 coordinates, and a finger's tap one click (touch_input.h). A display found gone is told to the platform as an event,
// or, inside Xlib's lost connection, through the handler the platform gave (sdl_lost_display.h).
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/sdl/sdl_backend.h"

#include "platform/backend/backend.h"
#include "platform/backend/sdl/sdl_audio.h"
#include "platform/backend/sdl/sdl_events.h"
#include "platform/backend/sdl/sdl_lost_display.h"
#include "platform/backend/sdl/sdl_present.h"
#include "platform/backend/sdl/sdl_x11_full_screen.h"
#include "platform/backend/sdl/sdl_x11_wait.h"
#include "platform/backend/sdl/stderr_capture.h"
#include "platform/backend/sdl/touch_input.h"

namespace platform {
namespace {

constexpr int kW = sdl::Presenter::kWidth, kH = sdl::Presenter::kHeight;



bool hasRenderNode() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// A value from the environment fit for one line of a message: control characters shown as '?',
// and cut short where it is long.
std::string printable(const char* value) {
    std::string out;
    for (const char* c = value; *c && out.size() < 64; ++c) out += (unsigned char)*c < 0x20 || *c == 0x7F ? '?' : *c;
    if (std::strlen(value) > out.size()) out += "...";
    return out;
}

// Why no display could be had, naming the ones the environment gave.
std::string unreachable() {
    const char* x = isSet("DISPLAY") ? std::getenv("DISPLAY") : nullptr;
    const char* wl = isSet("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : nullptr;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")))
        return "SDL_VIDEODRIVER=" + printable(driver) + " shows nothing";
    if (x && wl) return "neither the display \"" + printable(x) + "\" nor the compositor \"" + printable(wl) + "\" answers";
    if (wl) return "the compositor \"" + printable(wl) + "\" does not answer";
    if (x) return "the display \"" + printable(x) + "\" does not answer";
    return std::string("no display answers (") + SDL_GetError() + ")";
}

class SdlBackend final : public Backend {
public:
    ~SdlBackend() override { close(); }

    bool connect(std::string& error) override {
        if (connected_) return true;
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        // SDL drops a click that comes within 10 ms of the window taking the focus, which is
        // just when the first frame shows; the classic window takes a click that activates it.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        // A finger is taken as a finger (touch_input.h), never a second time as SDL's mouse.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        // SIGINT and SIGTERM are the platform's (they end the session, saved); a close request
        // is the window's own event, not a second one as a quit besides.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        const bool x11 = isSet("DISPLAY"), wayland = isSet("WAYLAND_DISPLAY");
        if (!isSet("SDL_VIDEODRIVER")) {
            if (!x11 && !wayland) {
                error = "no graphical session (DISPLAY is not set)";
                return false;
            }
            // Only the display the session names: no search for another one behind it.
            if (x11 != wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 ? "x11" : "wayland");
        }
        // Our scaler already makes every pixel of the window: the X11 framebuffer (shared memory)
        // takes them as they are, where SDL's GPU texture framebuffer would add an upload and a
        // draw and, in SDL 2.26, recreate the window. SDL_FRAMEBUFFER_ACCELERATION still decides
        // when it is set, and then the window is followed across its recreation.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // Without a graphics card (no render node) OpenGL would be Mesa's software rasteriser:
        // some 60 MB and a thread per core to do what SDL's own software renderer does as fast.
        if (!std::getenv("SDL_RENDER_DRIVER") && !hasRenderNode()) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        // When no real display answers SDL takes its offscreen driver: a program nobody sees,
        // holding the one-copy lock and playing its music. That is no display.
        sdl::StderrCapture libraries;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
            const char* d = SDL_GetCurrentVideoDriver();
            if (d && std::strcmp(d, "offscreen") != 0 && std::strcmp(d, "dummy") != 0) {
                connected_ = true;
                return true;
            }
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        }
        error = unreachable();
        if (std::string said = libraries.take(); !said.empty()) error += " (" + said + ")";
        return false;
    }

    std::string unanswered() const override { return unreachable(); }

    bool open(std::string& error) override {
        if (!connect(error)) return false;
        window_ = SDL_CreateWindow("Tintwell 4", 0, 0, kW, kH, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
        if (!window_) {
            error = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            connected_ = false;
            return false;
        }
        // The window's surface is made now, while nothing has been set on the window: where SDL
        // recreates the window for it, the full-screen state and the watch land on the one kept.
        SDL_GetWindowSurface(window_);
        sdl::watchX11(window_);
        xWindow_ = sdl::xWindow();
        x11Wait_.attach(window_);
        presenter_.forget();
        wakeEvent_ = SDL_RegisterEvents(1);
        if (keepKeyboard_) SDL_SetWindowKeyboardGrab(window_, SDL_TRUE);
        open_ = true;
        return true;
    }

    void close() override {
        closeAudio();
        x11Wait_.detach();
        sdl::watchX11(nullptr);
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        presenter_.forget();
        if (connected_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        connected_ = false;
        open_ = false;
    }

    bool enterFullScreen() override {
        if (!window_) return false;
        if (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) && sdl::setX11FullScreen(window_, true)) {
            fullScreen_ = true;
            viaState_ = true;
            relayout();
            return true;
        }
        // Refused, the window is placed as a framed one when it is shown.
        if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return false;
        // A window manager may ignore the request while the window is hidden: show() asks again.
        fullScreen_ = true;
        relayout();
        return true;
    }

    void leaveFullScreen() override {
        if (!window_) return;
        fullScreen_ = false;
        if (viaState_) sdl::setX11FullScreen(window_, false);
        viaState_ = false;
        SDL_SetWindowFullscreen(window_, 0);
        placeWindowed();
        relayout();
    }

    void show(bool visible) override {
        if (!window_) return;
        if (visible) {
            if (!fullScreen_ && !placed_) placeWindowed();
            SDL_ShowWindow(window_);
            // A window manager may ignore SDL's request while the window is hidden: ask again.
            if (fullScreen_ && !viaState_) {
                SDL_SetWindowFullscreen(window_, 0);
                SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
            }
            SDL_RaiseWindow(window_);
            settle();
        } else {
            SDL_HideWindow(window_);
        }
        relayout();
    }
    void minimize() override {
        if (window_) SDL_MinimizeWindow(window_);
    }
    void restore() override {
        if (!window_) return;
        SDL_RestoreWindow(window_);
        SDL_RaiseWindow(window_);
    }
    void raise() override {
        if (window_) SDL_RaiseWindow(window_);
    }
    bool isMinimized() override { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED); }
    // SDL takes the keyboard (XGrabKeyboard on X11, the compositor's shortcut inhibitor on
    // Wayland) whenever the window gains the focus, and gives it back when it loses it.
    void keepKeyboard(bool keep) override {
        keepKeyboard_ = keep;
        if (window_) SDL_SetWindowKeyboardGrab(window_, keep ? SDL_TRUE : SDL_FALSE);
    }
    void setTitle(const std::string& title) override {
        if (window_) SDL_SetWindowTitle(window_, title.c_str());
    }
    void setIcon(const Surface& icon) override {
        if (!window_ || icon.width == 0) return;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(icon.pixels.data()), icon.width,
                                                            icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (s) {
            SDL_SetWindowIcon(window_, s);
            SDL_FreeSurface(s);
        }
    }

    void present(const Surface& screen) override {
        if (window_) presenter_.present(window_, windowSurface(), screen);
    }

    // Sends the last frame again. While the window system is still placing and sizing a newly
    // shown window, a frame can land in a drawable that is about to be replaced, so the frame is
    // repeated for a short while after showing and after every change of the window.
    void render() {
        if (window_ && presenter_.hasFrame()) presenter_.repeat(window_, windowSurface());
    }

    bool pollEvent(InputEvent& out) override {
        if (!tapped_.empty()) {
            out = tapped_.front();
            tapped_.pop_front();
            return true;
        }
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (sdl::isOurWindowDestroyed(e) || sdl::windowGone()) {
                out = InputEvent{};
                out.kind = InputEvent::Kind::DisplayLost;
                out.why = "the window was closed by another program";
                return true;
            }
            if (touchOrItsMouse(e)) {
                if (tapped_.empty()) continue;
                out = tapped_.front();
                tapped_.pop_front();
                return true;
            }
            sdl::EventEffects effects;
            if (!sdl::translate(e, out, effects, dropped_)) continue;
            if (effects.relayout) presenter_.relayout(window_);
            if (effects.redrawAll) presenter_.redrawAll();
            if (effects.settle) settle();
            if (effects.pointer) {
                presenter_.toScreen(window_, effects.windowX, effects.windowY, pointerX_, pointerY_);
                out.x = pointerX_;
                out.y = pointerY_;
            }
            return true;
        }
        return false;
    }

    bool waitEvent(int64_t timeoutMicros) override {
        int ms = timeoutMicros < 0 ? 1000 : int(std::min<int64_t>((timeoutMicros + 999) / 1000, 1000));
        bool settling = SDL_GetTicks64() < settleUntil_;
        if (settling) ms = std::min(ms, 100);
        // When the time simply ran out nothing arrived, and there is nothing to poll.
        bool arrived = x11Wait_.attached() ? x11Wait_.wait(ms) : SDL_WaitEventTimeout(nullptr, ms) != 0;
        if (settling) render();
        return arrived || settling;
    }

    void wake() override {
        if (!open_) return;
        if (x11Wait_.attached()) {
            x11Wait_.wake();
            return;
        }
        SDL_Event e{};
        e.type = wakeEvent_;
        SDL_PushEvent(&e);
    }

    uintptr_t createCursor(const Surface& image, int hotX, int hotY) override {
        if (image.width == 0) return 0;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image.pixels.data()), image.width,
                                                            image.height, 32, image.width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!s) return 0;
        SDL_Cursor* c = SDL_CreateColorCursor(s, hotX, hotY);
        SDL_FreeSurface(s);
        return reinterpret_cast<uintptr_t>(c);
    }
    uintptr_t systemCursor(SystemCursor which) override {
        return reinterpret_cast<uintptr_t>(
            SDL_CreateSystemCursor(which == SystemCursor::Arrow ? SDL_SYSTEM_CURSOR_ARROW : SDL_SYSTEM_CURSOR_WAIT));
    }
    void destroyCursor(uintptr_t c) override {
        if (c) SDL_FreeCursor(reinterpret_cast<SDL_Cursor*>(c));
    }
    void setCursor(uintptr_t c) override {
        if (c) SDL_SetCursor(reinterpret_cast<SDL_Cursor*>(c));
    }
    void pointer(int& x, int& y) override {
        x = pointerX_;
        y = pointerY_;
    }

    void onDisplayLostNow(void (*end)(const char* why)) override { sdl::endOnLostConnection(end); }

    int openAudio(int rate, AudioPull pull) override { return sdl::openAudioDevice(rate, std::move(pull)); }
    void closeAudio() override { sdl::closeAudioDevice(); }
    void resumeAudio(AudioLane lane) override { sdl::resumeAudio(lane); }
    int audioLongestPull(AudioLane lane) override { return sdl::longestPull(lane); }
    bool audioMayCloseWhenQuiet() override { return std::string_view(sdl::audioDriverName()) != "disk"; }

private:
    // Out of full screen the window is framed by the desktop (its title, its close, moved by
    // the hand of a parent) and centred on its display, once: where it is moved after that,
    // it stays. The frame is asked for only while the window is hidden, as SDL's change of a
    // shown window's frame waits until the window is viewable, which a minimised one never is.
    void placeWindowed() {
        const bool hidden = !(SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN);
        if (hidden) SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, kW, kH);
        const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
        placed_ = hidden;
    }

    void settle() { settleUntil_ = SDL_GetTicks64() + 3000; }

    // Fingers, and the mouse events that may have come of them (touch_input.h): true when the
    // event was taken here, a tap then waiting in tapped_.
    bool touchOrItsMouse(const SDL_Event& e) {
        const Uint64 now = SDL_GetTicks64();
        bool taken = true;
        switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& f = e.tfinger;
            const sdl::WindowLayout layout = presenter_.layout(window_);
            std::vector<sdl::PointerAction> actions;
            if (e.type == SDL_FINGERDOWN)
                touch_.fingerDown(f.touchId, f.fingerId, f.x, f.y, layout, now);
            else if (e.type == SDL_FINGERMOTION)
                touch_.fingerMotion(f.touchId, f.fingerId, f.x, f.y, layout, now);
            else
                touch_.fingerUp(f.touchId, f.fingerId, f.x, f.y, layout, now, actions);
            for (const sdl::PointerAction& a : actions) {
                InputEvent tap;
                using K = sdl::PointerAction::Kind;
                tap.kind = a.kind == K::Move ? InputEvent::Kind::MouseMove
                           : a.kind == K::Down ? InputEvent::Kind::MouseDown
                                               : InputEvent::Kind::MouseUp;
                tap.button = a.kind == K::Move ? 0 : 1;
                tap.x = pointerX_ = a.x;
                tap.y = pointerY_ = a.y;
                tapped_.push_back(tap);
            }
            break;
        }
        case SDL_MOUSEMOTION: taken = !touch_.mouseEvent(e.motion.which == SDL_TOUCH_MOUSEID, true, now); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: taken = !touch_.mouseEvent(e.button.which == SDL_TOUCH_MOUSEID, false, now); break;
        default: return false;
        }
        if (touch_.pointerHidden() != cursorHidden_) {
            cursorHidden_ = touch_.pointerHidden();
            SDL_ShowCursor(cursorHidden_ ? SDL_DISABLE : SDL_ENABLE);
        }
        return taken;
    }

    // The window's surface. A new one may come with a new X window (SDL recreates the window
    // when it first needs a GPU framebuffer): the new window is given the full-screen state.
    SDL_Surface* windowSurface() {
        SDL_Surface* target = SDL_GetWindowSurface(window_);
        if (target && !presenter_.isCurrent(target)) {
            if (unsigned long now = sdl::xWindow(); now != xWindow_) {
                xWindow_ = now;
                if (viaState_) sdl::setX11FullScreen(window_, true);
                presenter_.redrawAll();
            }
        }
        return target;
    }

    // The window changed: the pointer's mapping follows now, the next present redraws it all.
    void relayout() { presenter_.relayout(window_); }

    SDL_Window* window_ = nullptr;
    bool keepKeyboard_ = false;
    sdl::Presenter presenter_;
    std::vector<std::string> dropped_;  // the files of a drop still coming in
    Uint64 settleUntil_ = 0;
    bool fullScreen_ = false;
    bool viaState_ = false;  // full screen through the window's X11 state, not SDL's switch
    bool placed_ = false;    // framed and centred, out of full screen
    unsigned long xWindow_ = 0;  // the X window last seen behind window_
    Uint32 wakeEvent_ = 0;
    sdl::X11Wait x11Wait_;  // on X11, the wait for events and its wake
    bool connected_ = false;  // the video subsystem is up on a real display
    bool open_ = false;
    int pointerX_ = 0, pointerY_ = 0;
    sdl::TouchInput touch_;
    std::deque<InputEvent> tapped_;  // a tap's move, press and release, given out one by one
    bool cursorHidden_ = false;
};

}  // namespace

std::unique_ptr<Backend> makeSdlBackend() { return std::make_unique<SdlBackend>(); }

}  // namespace platform
