// Noticing that the window system went away under SDL, so that the program can save and leave
// instead of dying in Xlib or waiting on a dead connection.
//
// Implements, on X11: an IO-error handler (the server is gone, or killed our connection) that
// calls the platform's end of the session from inside Xlib, where returning is not allowed; an
// error handler that notes when our own window no longer exists (destroyed by another client)
// and ignores every other protocol error, where Xlib's default would end the process; and DestroyNotify
// for our window, seen through SDL's window-manager events. On Wayland SDL reports a broken
// compositor connection as a quit request, which the backend reports as the same loss. The
// other losses reach the platform as DisplayLost events (sdl_backend.cpp's pollEvent).
// Our window is always the X window SDL holds at the moment of the check: SDL may destroy and
// recreate it (a GPU texture framebuffer in SDL 2.26 does), and that destruction is SDL's own.
// Does not: reconnect, or move the window to another display.
#pragma once
#include <SDL.h>

namespace platform::sdl {

// What the IO-error handler calls; it does not return. Until one is given the process ends.
using LostDisplayEnd = void (*)(const char* why);
void endOnLostConnection(LostDisplayEnd end);

// Call once the window exists, and with null before it is destroyed. Does nothing on drivers
// other than X11.
void watchX11(SDL_Window* window);
// An SDL event that tells our window has been destroyed.
bool isOurWindowDestroyed(const SDL_Event& e);
// True once a protocol error said our window is gone.
bool windowGone();
// The X window behind the watched SDL window now (0 on other drivers).
unsigned long xWindow();

}  // namespace platform::sdl
