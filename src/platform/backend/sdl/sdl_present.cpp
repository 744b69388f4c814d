// See the header. Frames are compared with the last one shown (frame_changes.h): exact whatever
// drew them, and the copy kept for the next comparison is brought up to date in the same pass.
#include "platform/backend/sdl/sdl_present.h"

#include <algorithm>
#include <cmath>

#include "platform/backend/sdl/frame_changes.h"

namespace platform::sdl {

// The size is checked as well as the pointer, since a new surface may come back at the old
// address. The scaler's output size stands for what was last laid out.
bool Presenter::needsWhole(const SDL_Surface* target) const {
    return redrawAll_ || target != surface_ || target->w != scaler_.outWidth() || target->h != scaler_.outHeight();
}

// Frames of any other size are ignored and leave the kept frame as it was.
void Presenter::present(SDL_Window* window, SDL_Surface* target, const Surface& screen) {
    if (!target || screen.width != kWidth || screen.height != kHeight) return;
    const bool whole = needsWhole(target) || !hasFrame();
    redrawAll_ = false;
    if (whole) {
        // Both steps come before the drawing: draw() writes to surface_ and takes the picture's
        // place from scaler_.
        surface_ = target;
        layout(target->w, target->h);
        draw(window, screen.pixels.data(), nullptr);
        last_ = screen;
        return;
    }
    auto changed = takeChanges(last_.pixels.data(), screen.pixels.data(), kWidth, kHeight);
    // A frame equal to the last one yields no rectangles, so nothing is scaled or sent.
    if (!changed.empty()) draw(window, screen.pixels.data(), &changed);
}

void Presenter::repeat(SDL_Window* window, SDL_Surface* target) {
    if (!target || !hasFrame()) return;
    if (needsWhole(target)) {
        redrawAll_ = false;
        surface_ = target;
        layout(target->w, target->h);
        draw(window, last_.pixels.data(), nullptr);
    } else {
        // The surface still holds the last scaled output, so it is sent again without drawing.
        SDL_UpdateWindowSurface(window);
    }
}

void Presenter::relayout(SDL_Window* window) {
    // Set before the null check, so that the next present is whole even without a window to
    // measure.
    redrawAll_ = true;
    if (!window) return;
    int w = kWidth, h = kHeight;
    SDL_GetWindowSizeInPixels(window, &w, &h);
    layout(w, h);
}

// The scaler and dest_ keep their old values, so points are mapped by the old layout until the
// next one is set.
void Presenter::forget() {
    surface_ = nullptr;
    last_ = Surface();
    redrawAll_ = true;
}

void Presenter::layout(int w, int h) {
    // An empty size keeps the previous layout.
    if (w <= 0 || h <= 0) return;
    scaler_.configure(kWidth, kHeight, w, h);
    const PixelRect& p = scaler_.picture();
    dest_ = SDL_Rect{p.x0, p.y0, p.x1 - p.x0, p.y1 - p.y0};
}

WindowLayout Presenter::layout(SDL_Window* window) const {
    // Window points and pixels differ on high-density displays.
    WindowLayout l;
    SDL_GetWindowSize(window, &l.windowW, &l.windowH);
    SDL_GetWindowSizeInPixels(window, &l.pixelW, &l.pixelH);
    l.pictureX = dest_.x;
    l.pictureY = dest_.y;
    l.pictureW = dest_.w;
    l.pictureH = dest_.h;
    return l;
}

// With a picture of 1440x1080 at (240, 0) in a 1920x1080 window, point (960, 540) gives (960 -
// 240) * 800 / 1440 = 400 and 540 * 600 / 1080 = 300.
void Presenter::toScreen(SDL_Window* window, int wx, int wy, int& x, int& y) const {
    screenPoint(layout(window), wx, wy, x, y);
}

// Needs surface_ and scaler_ already set for the same size. A partial draw relies on the surface
// still holding the previous frame outside the areas.
void Presenter::draw(SDL_Window* window, const uint32_t* pixels, const std::vector<PixelRect>* changed) {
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
        // SDL counts pitch in bytes, while the scaler's output is addressed in 32-bit pixels.
        pitch = t->pitch / 4;
    } else {
        // Another pixel format: scale into our own copy, then let SDL convert each part.
        if (staging_.width != t->w || staging_.height != t->h) staging_ = Surface(t->w, t->h, 0);
        out = staging_.pixels.data();
        pitch = t->w;
    }
    // Filled before the loop below, because with staging the conversion copies the bars along with
    // the picture. Partial draws leave them alone.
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
            // The target offset is in bytes: at 2 bytes per pixel and a pitch of 1600, area origin
            // (10, 3) starts at 3 * 1600 + 10 * 2 = 4820.
            auto* dst = static_cast<uint8_t*>(t->pixels) + size_t(r.y0) * size_t(t->pitch) +
                        size_t(r.x0) * t->format->BytesPerPixel;
            SDL_ConvertPixels(r.x1 - r.x0, r.y1 - r.y0, SDL_PIXELFORMAT_RGB888,
                              out + size_t(r.y0) * size_t(pitch) + size_t(r.x0), pitch * 4, t->format->format, dst,
                              t->pitch);
        }
    }
    if (SDL_MUSTLOCK(t)) SDL_UnlockSurface(t);
    if (!changed) {
        SDL_UpdateWindowSurface(window);
        return;
    }
    std::vector<SDL_Rect> rects;
    rects.reserve(areas.size());
    // PixelRect's x1 and y1 lie just past the area, so the differences are its width and height.
    for (const PixelRect& r : areas) rects.push_back(SDL_Rect{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
    SDL_UpdateWindowSurfaceRects(window, rects.data(), int(rects.size()));
}

}  // namespace platform::sdl
