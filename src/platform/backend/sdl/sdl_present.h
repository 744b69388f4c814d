// Showing the program's 800x600 frames in an SDL window's surface: letterboxed and sharp (our
// scaler, black bars on the other axis), and, after the first frame, only the parts a frame
// changed are rescaled and sent. Also maps window points back onto the 800x600 screen.
// Does not: choose the window's size or full screen (sdl_backend.cpp), or own the window.
#pragma once
#include <SDL.h>

#include <vector>

#include "platform/backend/sdl/letterbox_scaler.h"
#include "platform/backend/sdl/touch_input.h"
#include "platform/surface.h"

namespace platform::sdl {

class Presenter {
public:
    static constexpr int kWidth = 800, kHeight = 600;

    // Shows 'screen' in 'target', the window's surface now. A new surface (the window manager
    // sized the window, or it was shown) or a redraw asked for gets the whole frame.
    void present(SDL_Window* window, SDL_Surface* target, const Surface& screen);
    // Sends the last frame again, whole where the surface is new.
    void repeat(SDL_Window* window, SDL_Surface* target);
    bool hasFrame() const { return last_.width == kWidth; }
    // Whether 'target' is the surface the last frame went to.
    bool isCurrent(const SDL_Surface* target) const { return target == surface_; }

    // The window changed: the pointer's mapping follows its size in pixels now, and the next
    // present sends everything.
    void relayout(SDL_Window* window);
    void redrawAll() { redrawAll_ = true; }
    // A new window: no surface, no last frame.
    void forget();

    // A point of the window (window coordinates) on the 800x600 screen, clamped to it (SDL
    // reports positions in the bars too).
    void toScreen(SDL_Window* window, int wx, int wy, int& x, int& y) const;
    // The window's sizes and where the screen lies in it, for mapping points of it.
    WindowLayout layout(SDL_Window* window) const;

private:
    bool needsWhole(const SDL_Surface* target) const;
    void layout(int w, int h);
    // Scales the screen into the surface and sends it: all of it with the bars when `changed`
    // is null, else the output pixels that read a changed rectangle.
    void draw(SDL_Window* window, const uint32_t* pixels, const std::vector<PixelRect>* changed);

    SDL_Surface* surface_ = nullptr;  // the window's, owned by SDL
    LetterboxScaler scaler_;
    Surface last_;     // the frame last shown, to find what the next one changed
    Surface staging_;  // only for window surfaces of another pixel format
    SDL_Rect dest_{0, 0, kWidth, kHeight};
    bool redrawAll_ = true;  // the window changed or was exposed: the next present sends it all
};

}  // namespace platform::sdl
