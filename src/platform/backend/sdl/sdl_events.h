// SDL's events as the platform's input events: keys as classic virtual-key codes and the
// characters they type, mouse buttons, the window's focus, size, exposure and close, files
// dropped on it, and a lost
// compositor connection (Wayland's quit) as a lost display. What an event asks of the backend
// besides (map the pointer, fit the picture again, repeat frames while the window settles) is
// said in EventEffects, for the backend to do.
// Does not: map pointer positions itself (that needs the window's layout, sdl_present.h).
#pragma once
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/backend/backend.h"

namespace platform::sdl {

struct EventEffects {
    bool pointer = false;    // a pointer position in window coordinates to map to the screen
    int windowX = 0, windowY = 0;
    bool relayout = false;   // the window's size changed
    bool redrawAll = false;  // the window system lost what was shown
    bool settle = false;     // the window system is placing the window: repeat frames a while
};

// The input event 'e' is, if any (false: nothing for the platform), and what it asks. A drop of
// files comes one event per file: 'dropping' (the caller's, kept between events) gathers them,
// and the whole drop is one FilesDropped when it is complete.
bool translate(const SDL_Event& e, InputEvent& out, EventEffects& effects, std::vector<std::string>& dropping);

// A key's classic virtual-key code (0 for keys this program does not use), and the character
// it types with its modifiers (0 for none, and with Ctrl or Alt held).
int virtualKey(SDL_Keycode key);
unsigned typedCharacter(const SDL_Keysym& key);

}  // namespace platform::sdl
