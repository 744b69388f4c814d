// See the header.
#include "platform/backend/sdl/sdl_events.h"

#include <cstring>

#include "platform/win32.h"

namespace platform::sdl {

// Turns one SDL event at a time into the platform's input event, with a note of what the backend
// has still to do about it. translate clears both outputs, then chooses by event type; key events
// pass through the two key mappings before it. Nothing is kept here between calls: the names of a
// drop gather in the caller's list, which must be the same one from the drop's begin to its
// completion.
int virtualKey(SDL_Keycode k) {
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

unsigned typedCharacter(const SDL_Keysym& k) {
    bool shift = (k.mod & KMOD_SHIFT) != 0, caps = (k.mod & KMOD_CAPS) != 0;
    if (k.mod & (KMOD_CTRL | KMOD_ALT)) return 0;
    // Shift and Caps Lock cancel out: with either one A types 'A', with both or neither 'a'.
    if (k.sym >= SDLK_a && k.sym <= SDLK_z) return unsigned((shift != caps ? 'A' : 'a') + (k.sym - SDLK_a));
    // A shifted digit falls through to the switch, which has no digits, and so types nothing.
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

bool translate(const SDL_Event& e, InputEvent& out, EventEffects& fx, std::vector<std::string>& dropping) {
    using K = InputEvent::Kind;
    // A false return can still leave the output partly filled, as for an unmapped key, so the
    // caller must go by the result.
    out = InputEvent{};
    fx = EventEffects{};
    switch (e.type) {
    case SDL_MOUSEMOTION:
        // The position is still in window coordinates; pollEvent maps it and fills in x and y.
        fx = EventEffects{true, e.motion.x, e.motion.y};
        out.kind = K::MouseMove;
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        fx = EventEffects{true, e.button.x, e.button.y};
        out.kind = e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp;
        // Left is 1, right is 2, and the middle and side buttons all count as 3.
        out.button = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_RIGHT ? 2 : 3;
        return true;
    case SDL_KEYDOWN:
        // The press becomes a close request and is not reported as a key, but the release of F4
        // still arrives as a KeyUp.
        if (e.key.keysym.sym == SDLK_F4 && (e.key.keysym.mod & KMOD_ALT)) {
            out.kind = K::CloseRequested;
            return true;
        }
        [[fallthrough]];
    case SDL_KEYUP:
        out.kind = e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp;
        out.vk = virtualKey(e.key.keysym.sym);
        out.ch = e.type == SDL_KEYDOWN ? typedCharacter(e.key.keysym) : 0;
        out.repeat = e.key.repeat != 0;
        // A key without a virtual code is dropped with its character, so a key added to
        // typedCharacter needs an entry in virtualKey too.
        return out.vk != 0;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: out.kind = K::FocusGained; return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: out.kind = K::FocusLost; return true;
        case SDL_WINDOWEVENT_MINIMIZED: out.kind = K::Minimized; return true;
        case SDL_WINDOWEVENT_RESTORED:
            fx.settle = true;
            out.kind = K::Restored;
            return true;
        case SDL_WINDOWEVENT_CLOSE: out.kind = K::CloseRequested; return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            // No redrawAll is needed besides, since the presenter's relayout sets its own redraw
            // flag.
            fx.relayout = true;
            fx.settle = true;
            out.kind = K::Exposed;
            return true;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
            fx.redrawAll = true;
            fx.settle = true;
            out.kind = K::Exposed;
            return true;
        default: return false;
        }
    case SDL_DROPBEGIN:
        dropping.clear();
        return false;
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
        // One event per file; the whole drop goes to the program once it is complete.
        if (e.drop.file) {
            // Dropped text is not kept, but its string is freed all the same: SDL hands ownership
            // to the receiver.
            if (e.type == SDL_DROPFILE) dropping.push_back(e.drop.file);
            SDL_free(e.drop.file);
        }
        return false;
    case SDL_DROPCOMPLETE:
        out.kind = K::FilesDropped;
        // Two files give two false returns, then one event with both names; a drop of text alone
        // ends here with an empty list and reports nothing.
        out.files.swap(dropping);
        dropping.clear();
        return !out.files.empty();
    case SDL_QUIT:
        // With signals and last-window closes kept away from it, a quit from the Wayland
        // driver means its connection to the compositor broke.
        if (const char* d = SDL_GetCurrentVideoDriver(); d && std::strcmp(d, "wayland") == 0) {
            out.kind = K::DisplayLost;
            out.why = "the connection to the compositor was lost";
            return true;
        }
        out.kind = K::CloseRequested;
        return true;
    default: return false;
    }
}

}  // namespace platform::sdl
