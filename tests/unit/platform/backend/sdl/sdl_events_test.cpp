// SDL's events as the platform's: keys as virtual-key codes with the characters they type,
// Alt+F4 as a close, mouse positions handed back for mapping, and what window events ask of
// the backend. No display is needed: the events are made here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/sdl/sdl_events.h"
#include "platform/win32.h"

namespace {

using platform::InputEvent;
using K = InputEvent::Kind;

// Passes hand-made SDL events to translate() and checks what comes back: the return value says
// whether the program gets an event, InputEvent holds that event, and EventEffects holds what is
// left for the backend to do. key() and window() start from a zeroed event and set only the fields
// a test needs. The list called dropping belongs to the caller and carries file paths from one
// call to the next, so the drop test keeps one list through its whole sequence, and the order of
// its events matters.
SDL_Event key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

// SDL puts all window events under one type and tells them apart by window.event. The data fields
// stay 0, so the size-changed case carries no new size.
SDL_Event window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

struct KeyCase {
    SDL_Keycode sym;
    Uint16 mod;
    int vk;
    // What the key types when it goes down, or 0 where no character is expected.
    unsigned ch;
};

TEST(SdlEvents, KeysBecomeVirtualKeysAndTheCharactersTheyType) {
    // Letters and digits use their upper-case ASCII code as vk, whatever the modifiers. Caps Lock
    // and Shift cancel out, so both together type 'a' again. Ctrl+Z keeps its vk but types
    // nothing, and so does Shift+7. Left and right modifier keys share one code: the right Ctrl is
    // VK_CONTROL, the left Alt is VK_MENU.
    const KeyCase cases[] = {
        {SDLK_a, KMOD_NONE, 'A', 'a'},         {SDLK_a, KMOD_LSHIFT, 'A', 'A'},
        {SDLK_a, KMOD_CAPS, 'A', 'A'},         {SDLK_a, KMOD_CAPS | KMOD_LSHIFT, 'A', 'a'},
        {SDLK_z, KMOD_LCTRL, 'Z', 0},          {SDLK_7, KMOD_NONE, '7', '7'},
        {SDLK_7, KMOD_LSHIFT, '7', 0},         {SDLK_RETURN, KMOD_NONE, VK_RETURN, '\r'},
        {SDLK_KP_ENTER, KMOD_NONE, VK_RETURN, '\r'}, {SDLK_ESCAPE, KMOD_NONE, VK_ESCAPE, 27},
        {SDLK_PAGEDOWN, KMOD_NONE, VK_NEXT, 0}, {SDLK_LEFT, KMOD_NONE, VK_LEFT, 0},
        {SDLK_RCTRL, KMOD_NONE, VK_CONTROL, 0}, {SDLK_LALT, KMOD_NONE, VK_MENU, 0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.sym));
        InputEvent out;
        platform::sdl::EventEffects fx;
        std::vector<std::string> dropping;
        ASSERT_TRUE(platform::sdl::translate(key(SDL_KEYDOWN, c.sym, c.mod), out, fx, dropping));
        EXPECT_EQ(out.kind, K::KeyDown);
        EXPECT_EQ(out.vk, c.vk);
        EXPECT_EQ(out.ch, c.ch);
        // out still holds the key-down result, so translate() has to reset ch itself: for a plain
        // SDLK_a it goes from 'a' to 0.
        ASSERT_TRUE(platform::sdl::translate(key(SDL_KEYUP, c.sym, c.mod), out, fx, dropping));
        EXPECT_EQ(out.kind, K::KeyUp);
        EXPECT_EQ(out.ch, 0u) << "only a key going down types";
    }
}

TEST(SdlEvents, AKeyTheProgramDoesNotUseIsNoEventAndAltF4Closes) {
    InputEvent out;
    platform::sdl::EventEffects fx;
    std::vector<std::string> dropping;
    EXPECT_FALSE(platform::sdl::translate(key(SDL_KEYDOWN, SDLK_F11), out, fx, dropping));
    ASSERT_TRUE(platform::sdl::translate(key(SDL_KEYDOWN, SDLK_F4, KMOD_LALT), out, fx, dropping));
    EXPECT_EQ(out.kind, K::CloseRequested);
    // The same key without Alt is an ordinary key. out still says CloseRequested from the call
    // before, so kind must be written anew.
    ASSERT_TRUE(platform::sdl::translate(key(SDL_KEYDOWN, SDLK_F4), out, fx, dropping));
    EXPECT_EQ(out.kind, K::KeyDown);
    EXPECT_EQ(out.vk, VK_F4);
}

TEST(SdlEvents, MouseEventsHandTheirWindowPositionBackForMapping) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = -20;  // in the bar left of the picture
    e.button.y = 310;
    InputEvent out;
    platform::sdl::EventEffects fx;
    std::vector<std::string> dropping;
    ASSERT_TRUE(platform::sdl::translate(e, out, fx, dropping));
    EXPECT_EQ(out.kind, K::MouseDown);
    // Button numbers are translated, not copied: SDL_BUTTON_RIGHT is 3 in SDL, while the
    // platform's right button is 2.
    EXPECT_EQ(out.button, 2);
    // pointer marks windowX and windowY as filled in. They stay in window coordinates and are not
    // clamped, so a position outside the picture arrives as -20.
    EXPECT_TRUE(fx.pointer);
    EXPECT_EQ(fx.windowX, -20);
    EXPECT_EQ(fx.windowY, 310);
}

TEST(SdlEvents, WindowEventsSayWhatTheBackendMustDo) {
    struct Case {
        Uint8 event;
        K kind;
        bool relayout, redrawAll, settle;
    };
    // Three SDL events become Exposed and differ only in their effects: a size change asks for
    // relayout without redrawAll, while exposed and shown ask for the reverse. Gaining or losing
    // focus, minimizing and closing ask for nothing.
    const Case cases[] = {
        {SDL_WINDOWEVENT_FOCUS_GAINED, K::FocusGained, false, false, false},
        {SDL_WINDOWEVENT_FOCUS_LOST, K::FocusLost, false, false, false},
        {SDL_WINDOWEVENT_MINIMIZED, K::Minimized, false, false, false},
        {SDL_WINDOWEVENT_RESTORED, K::Restored, false, false, true},
        {SDL_WINDOWEVENT_CLOSE, K::CloseRequested, false, false, false},
        {SDL_WINDOWEVENT_SIZE_CHANGED, K::Exposed, true, false, true},
        {SDL_WINDOWEVENT_EXPOSED, K::Exposed, false, true, true},
        {SDL_WINDOWEVENT_SHOWN, K::Exposed, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.event));
        InputEvent out;
        // New for each case, so a flag raised by one event cannot be taken for the next one's.
        platform::sdl::EventEffects fx;
        std::vector<std::string> dropping;
        ASSERT_TRUE(platform::sdl::translate(window(c.event), out, fx, dropping));
        EXPECT_EQ(out.kind, c.kind);
        EXPECT_EQ(fx.relayout, c.relayout);
        EXPECT_EQ(fx.redrawAll, c.redrawAll);
        EXPECT_EQ(fx.settle, c.settle);
        EXPECT_FALSE(fx.pointer);
    }
    InputEvent out;
    platform::sdl::EventEffects fx;
    std::vector<std::string> dropping;
    EXPECT_FALSE(platform::sdl::translate(window(SDL_WINDOWEVENT_MOVED), out, fx, dropping));
}

TEST(SdlEvents, ADropOfFilesIsOneEventOnceItIsComplete) {
    // Starts with an entry from an earlier drop to show that SDL_DROPBEGIN empties the list.
    std::vector<std::string> dropping{"left over"};
    InputEvent out;
    platform::sdl::EventEffects fx;
    SDL_Event e{};
    e.type = SDL_DROPBEGIN;
    EXPECT_FALSE(platform::sdl::translate(e, out, fx, dropping));
    EXPECT_TRUE(dropping.empty()) << "a new drop starts empty";
    for (const char* path : {"/home/a/cat.png", "/home/a/dog.jpg"}) {
        e.type = SDL_DROPFILE;
        // In SDL 2 the receiver of a drop event frees this string with SDL_free, so a literal's
        // address would not do here.
        e.drop.file = SDL_strdup(path);  // SDL hands over its own copy
        EXPECT_FALSE(platform::sdl::translate(e, out, fx, dropping));
    }
    e.type = SDL_DROPTEXT;  // text is not a file
    // Allocated like the file names, since the receiver has to free dropped text too, even though
    // it is not kept.
    e.drop.file = SDL_strdup("some words");
    EXPECT_FALSE(platform::sdl::translate(e, out, fx, dropping));
    e.type = SDL_DROPCOMPLETE;
    // e is reused and would otherwise still point at the text already handed over.
    e.drop.file = nullptr;
    ASSERT_TRUE(platform::sdl::translate(e, out, fx, dropping));
    EXPECT_EQ(out.kind, K::FilesDropped);
    EXPECT_EQ(out.files, (std::vector<std::string>{"/home/a/cat.png", "/home/a/dog.jpg"}));
    // The first completion must leave the list empty; otherwise this second one would report the
    // same two files again.
    EXPECT_FALSE(platform::sdl::translate(e, out, fx, dropping)) << "a drop with no files is nothing";
}

}  // namespace
