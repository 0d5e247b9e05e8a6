// What the window needs from the X library beneath SDL when the display is an X server: quiet
// error handlers in place of the library's fatal ones, and word of the window being destroyed by
// another program.
#pragma once

#include <SDL.h>

namespace vortana::gfx {

// Replaces the X library's error handlers, which print the raw error and exit with status 1: a
// failed request is ignored, a lost connection ends the program quietly at once. Call it after
// the video driver has loaded the library.
void QuietXErrors();

// The X window beneath `window`, or 0 when it is not on an X server.
unsigned long XWindowOf(SDL_Window* window);

// Whether the window-system message `msg` says that the X window `xWindow` was destroyed.
bool SaysDestroyed(const SDL_SysWMmsg* msg, unsigned long xWindow);

}  // namespace vortana::gfx
