// The real backend: one SDL2 window that shows the program's 800x600 screen.
//
// Full screen covers the whole display (SDL's desktop full screen: the monitor's mode is never
// changed) with the aspect kept and black bars on the other axis. The picture stays sharp: our
// letterbox scaler enlarges it by the largest whole factor with nearest neighbour and smooths
// only the remaining fraction, straight into the window's surface. A present compares the frame
// with the last one shown and rescales and sends only the parts that changed.
// Where full screen is refused the screen is an 800x600 window at the top-left corner.
// On X11 the window is mapped already full screen: it is sized to the display and carries the
// window manager's full-screen state from the start, as a client may ask before mapping. (SDL's
// own switch on a shown window waits about 100 ms for an answer, and with no window manager at
// all the whole wait passes with no answer; a borderless window covering the display is then
// full screen all the same.)
// Pointer positions come back in 800x600 coordinates, clamped to the screen (SDL reports
// positions in the letterbox, outside it); keys come as classic virtual-key codes.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/backend/backend.h"
#include "platform/backend/sdl/sdl_audio.h"
#include "platform/backend/sdl/sdl_lost_display.h"
#include "platform/backend/sdl/sdl_x11_wait.h"
#include "platform/backend/sdl/stderr_capture.h"
#include "platform/user/frame_changes.h"
#include "platform/user/letterbox_scaler.h"
#include "platform/user/session_end.h"
#include "platform/win32.h"

namespace platform {
namespace {

constexpr int kW = 800, kH = 600;

int vkOf(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + int(k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return '0' + int(k - SDLK_0);
    switch (k) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_F4: return VK_F4;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    default: return 0;
    }
}

unsigned charOf(const SDL_Keysym& k) {
    bool shift = (k.mod & KMOD_SHIFT) != 0, caps = (k.mod & KMOD_CAPS) != 0;
    if (k.mod & (KMOD_CTRL | KMOD_ALT)) return 0;
    if (k.sym >= SDLK_a && k.sym <= SDLK_z) return unsigned((shift != caps ? 'A' : 'a') + (k.sym - SDLK_a));
    if (k.sym >= SDLK_0 && k.sym <= SDLK_9 && !shift) return unsigned('0' + (k.sym - SDLK_0));
    switch (k.sym) {
    case SDLK_SPACE: return ' ';
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return '\r';
    case SDLK_ESCAPE: return 27;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    default: return 0;
    }
}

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
        last_ = Surface();
        wakeEvent_ = SDL_RegisterEvents(1);
        open_ = true;
        return true;
    }

    void close() override {
        closeAudio();
        x11Wait_.detach();
        sdl::watchX11(nullptr);
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        surface_ = nullptr;
        if (connected_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        connected_ = false;
        open_ = false;
    }

    bool enterFullScreen() override {
        if (!window_) return false;
        if (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) && mapFullScreen(true)) {
            fullScreen_ = true;
            viaState_ = true;
            relayout();
            return true;
        }
        if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            SDL_SetWindowPosition(window_, 0, 0);
            return false;
        }
        // A window manager may ignore the request while the window is hidden: show() asks again.
        fullScreen_ = true;
        relayout();
        return true;
    }

    void leaveFullScreen() override {
        if (!window_) return;
        fullScreen_ = false;
        if (viaState_) mapFullScreen(false);
        viaState_ = false;
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, kW, kH);
        SDL_SetWindowPosition(window_, 0, 0);
        relayout();
    }

    void show(bool visible) override {
        if (!window_) return;
        if (visible) {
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
        if (!window_ || screen.width != kW || screen.height != kH) return;
        SDL_Surface* target = windowSurface();
        if (!target) return;
        // A new surface (the window manager sized the window, or it was shown) starts whole.
        bool whole = redrawAll_ || target != surface_ || target->w != scaler_.outWidth() ||
                     target->h != scaler_.outHeight() || last_.width != kW;
        redrawAll_ = false;
        if (whole) {
            surface_ = target;
            layout(target->w, target->h);
            draw(screen.pixels.data(), nullptr);
            last_ = screen;
            return;
        }
        auto changed = takeChanges(last_.pixels.data(), screen.pixels.data(), kW, kH);
        if (!changed.empty()) draw(screen.pixels.data(), &changed);
    }

    // Sends the last frame again. While the window system is still placing and sizing a newly
    // shown window, a frame can land in a drawable that is about to be replaced, so the frame is
    // repeated for a short while after showing and after every change of the window.
    void render() {
        if (!window_ || last_.width != kW) return;
        SDL_Surface* target = windowSurface();
        if (!target) return;
        if (redrawAll_ || target != surface_ || target->w != scaler_.outWidth() ||
            target->h != scaler_.outHeight()) {
            redrawAll_ = false;
            surface_ = target;
            layout(target->w, target->h);
            draw(last_.pixels.data(), nullptr);
        } else {
            SDL_UpdateWindowSurface(window_);
        }
    }

    // Scales the screen into the window's surface and sends it: all of it with the bars when
    // `changed` is null, else the output pixels that read a changed rectangle.
    void draw(const uint32_t* pixels, const std::vector<PixelRect>* changed) {
        SDL_Surface* t = surface_;
        const bool direct = t->format->BytesPerPixel == 4 && t->format->Rmask == 0xFF0000 &&
                            t->format->Gmask == 0xFF00 && t->format->Bmask == 0xFF;
        std::vector<PixelRect> areas;
        if (changed) {
            for (const PixelRect& c : *changed)
                if (PixelRect r = scaler_.reach(c); !r.empty()) areas.push_back(r);
        } else {
            areas.push_back(PixelRect{0, 0, t->w, t->h});
        }
        if (SDL_MUSTLOCK(t)) SDL_LockSurface(t);
        uint32_t* out;
        int pitch;
        if (direct) {
            out = static_cast<uint32_t*>(t->pixels);
            pitch = t->pitch / 4;
        } else {
            // Another pixel format: scale into our own copy, then let SDL convert each part.
            if (staging_.width != t->w || staging_.height != t->h) staging_ = Surface(t->w, t->h, 0);
            out = staging_.pixels.data();
            pitch = t->w;
        }
        if (!changed) {
            // The bars around the picture.
            const PixelRect& p = scaler_.picture();
            for (int y = 0; y < t->h; ++y) {
                uint32_t* row = out + size_t(y) * size_t(pitch);
                if (y < p.y0 || y >= p.y1) {
                    std::fill_n(row, t->w, 0u);
                } else {
                    std::fill_n(row, p.x0, 0u);
                    std::fill_n(row + p.x1, t->w - p.x1, 0u);
                }
            }
        }
        for (const PixelRect& r : areas) {
            scaler_.scale(pixels, out, pitch, r);
            if (!direct) {
                auto* dst = static_cast<uint8_t*>(t->pixels) + size_t(r.y0) * size_t(t->pitch) +
                            size_t(r.x0) * t->format->BytesPerPixel;
                SDL_ConvertPixels(r.x1 - r.x0, r.y1 - r.y0, SDL_PIXELFORMAT_RGB888,
                                  out + size_t(r.y0) * size_t(pitch) + size_t(r.x0), pitch * 4, t->format->format, dst,
                                  t->pitch);
            }
        }
        if (SDL_MUSTLOCK(t)) SDL_UnlockSurface(t);
        if (!changed) {
            SDL_UpdateWindowSurface(window_);
            return;
        }
        std::vector<SDL_Rect> rects;
        rects.reserve(areas.size());
        for (const PixelRect& r : areas) rects.push_back(SDL_Rect{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
        SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size()));
    }

    bool pollEvent(InputEvent& out) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (sdl::isOurWindowDestroyed(e) || sdl::windowGone())
                session::displayLost("the window was closed by another program");
            if (convert(e, out)) return true;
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

    int openAudio(int rate, AudioPull pull) override { return sdl::openAudioDevice(rate, std::move(pull)); }
    void closeAudio() override { sdl::closeAudioDevice(); }
    bool audioMayCloseWhenQuiet() override { return std::string_view(sdl::audioDriverName()) != "disk"; }

private:
    void settle() { settleUntil_ = SDL_GetTicks64() + 3000; }

    // The window's surface. A new one may come with a new X window (SDL recreates the window
    // when it first needs a GPU framebuffer): the new window is given the full-screen state.
    SDL_Surface* windowSurface() {
        SDL_Surface* target = SDL_GetWindowSurface(window_);
        if (target && target != surface_) {
            if (unsigned long now = sdl::xWindow(); now != xWindow_) {
                xWindow_ = now;
                if (viaState_) mapFullScreen(true);
                redrawAll_ = true;
            }
        }
        return target;
    }

    // X11 only: the window covers its display and carries _NET_WM_STATE_FULLSCREEN, set on the
    // hidden window's property (read by the window manager when it maps it) or, once shown,
    // asked for with the standard client message. False where the window is not an X11 one.
    bool mapFullScreen(bool on) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return false;
        Display* display = info.info.x11.display;
        ::Window xwindow = info.info.x11.window;
        Atom state = XInternAtom(display, "_NET_WM_STATE", False);
        Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
        const bool shown = (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0;
        if (on) {
            SDL_Rect bounds{0, 0, kW, kH};
            if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) != 0) return false;
            SDL_SetWindowPosition(window_, bounds.x, bounds.y);
            SDL_SetWindowSize(window_, bounds.w, bounds.h);
        }
        if (!shown) {
            if (on)
                XChangeProperty(display, xwindow, state, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<unsigned char*>(&fullscreen), 1);
            else
                XDeleteProperty(display, xwindow, state);
        } else {
            XEvent e{};
            e.xclient.type = ClientMessage;
            e.xclient.window = xwindow;
            e.xclient.message_type = state;
            e.xclient.format = 32;
            e.xclient.data.l[0] = on ? 1 : 0;  // _NET_WM_STATE_ADD / _REMOVE
            e.xclient.data.l[1] = long(fullscreen);
            e.xclient.data.l[3] = 1;  // from a normal application
            XSendEvent(display, DefaultRootWindow(display), False, SubstructureNotifyMask | SubstructureRedirectMask, &e);
        }
        XFlush(display);
        return true;
    }

    // The window changed: the pointer's mapping follows now, the next present redraws it all.
    void relayout() {
        redrawAll_ = true;
        if (!window_) return;
        int w = kW, h = kH;
        SDL_GetWindowSizeInPixels(window_, &w, &h);
        layout(w, h);
    }

    // Fits the picture to the window's surface (the window's size in pixels).
    void layout(int w, int h) {
        if (w <= 0 || h <= 0) return;
        scaler_.configure(kW, kH, w, h);
        const PixelRect& p = scaler_.picture();
        dest_ = SDL_Rect{p.x0, p.y0, p.x1 - p.x0, p.y1 - p.y0};
    }

    void mapPointer(int wx, int wy) {
        // Window points to pixels (they differ on high-density displays), then to 800x600.
        int ww = 1, wh = 1, ow = 1, oh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GetWindowSizeInPixels(window_, &ow, &oh);
        double px = double(wx) * ow / std::max(ww, 1), py = double(wy) * oh / std::max(wh, 1);
        int x = dest_.w > 0 ? int(std::floor((px - dest_.x) * kW / dest_.w)) : wx;
        int y = dest_.h > 0 ? int(std::floor((py - dest_.y) * kH / dest_.h)) : wy;
        pointerX_ = std::clamp(x, 0, kW - 1);
        pointerY_ = std::clamp(y, 0, kH - 1);
    }

    bool convert(const SDL_Event& e, InputEvent& out) {
        using K = InputEvent::Kind;
        out = InputEvent{};
        switch (e.type) {
        case SDL_MOUSEMOTION:
            mapPointer(e.motion.x, e.motion.y);
            out.kind = K::MouseMove;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            mapPointer(e.button.x, e.button.y);
            out.kind = e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp;
            out.button = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_RIGHT ? 2 : 3;
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F4 && (e.key.keysym.mod & KMOD_ALT)) {
                out.kind = K::CloseRequested;
                return true;
            }
            [[fallthrough]];
        case SDL_KEYUP:
            out.kind = e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp;
            out.vk = vkOf(e.key.keysym.sym);
            out.ch = e.type == SDL_KEYDOWN ? charOf(e.key.keysym) : 0;
            out.repeat = e.key.repeat != 0;
            if (!out.vk) return false;
            return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED: out.kind = K::FocusGained; return true;
            case SDL_WINDOWEVENT_FOCUS_LOST: out.kind = K::FocusLost; return true;
            case SDL_WINDOWEVENT_MINIMIZED: out.kind = K::Minimized; return true;
            case SDL_WINDOWEVENT_RESTORED:
                settle();
                out.kind = K::Restored;
                return true;
            case SDL_WINDOWEVENT_CLOSE: out.kind = K::CloseRequested; return true;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                relayout();
                settle();
                out.kind = K::Exposed;
                return true;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
                redrawAll_ = true;
                settle();
                out.kind = K::Exposed;
                return true;
            default: return false;
            }
        case SDL_DROPBEGIN:
            dropped_.clear();
            return false;
        case SDL_DROPFILE:
        case SDL_DROPTEXT:
            // One event per file; the whole drop goes to the program once it is complete.
            if (e.drop.file) {
                if (e.type == SDL_DROPFILE) dropped_.push_back(e.drop.file);
                SDL_free(e.drop.file);
            }
            return false;
        case SDL_DROPCOMPLETE:
            out.kind = K::FilesDropped;
            out.files.swap(dropped_);
            dropped_.clear();
            return !out.files.empty();
        case SDL_QUIT:
            // With signals and last-window closes kept away from it, a quit from the Wayland
            // driver means its connection to the compositor broke.
            if (const char* d = SDL_GetCurrentVideoDriver(); d && std::string(d) == "wayland")
                session::displayLost("the connection to the compositor was lost");
            out.kind = K::CloseRequested;
            return true;
        default: return false;
        }
        out.x = pointerX_;
        out.y = pointerY_;
        return true;
    }

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // the window's, owned by SDL
    LetterboxScaler scaler_;
    Surface last_;     // the frame last shown, to find what the next one changed
    Surface staging_;  // only for window surfaces of another pixel format
    SDL_Rect dest_{0, 0, kW, kH};
    std::vector<std::string> dropped_;  // the files of a drop still coming in
    bool redrawAll_ = true;  // the window changed or was exposed: the next present sends it all
    Uint64 settleUntil_ = 0;
    bool fullScreen_ = false;
    bool viaState_ = false;  // full screen through the window's X11 state, not SDL's switch
    unsigned long xWindow_ = 0;  // the X window last seen behind window_
    Uint32 wakeEvent_ = 0;
    sdl::X11Wait x11Wait_;  // on X11, the wait for events and its wake
    bool connected_ = false;  // the video subsystem is up on a real display
    bool open_ = false;
    int pointerX_ = 0, pointerY_ = 0;
};

}  // namespace

std::unique_ptr<Backend> makeSdlBackend() { return std::make_unique<SdlBackend>(); }

}  // namespace platform
