// What the window needs from the X library beneath SDL when the display is an X server: quiet
// error handlers in place of the library's fatal ones, and word of the window being destroyed by
// another program.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace vortana::gfx {

// Replaces the X library's error handlers, which print the raw error and exit with status 1: a
// failed request is ignored, a lost connection ends the program quietly at once. Call it after
// the video driver has loaded the library.
void QuietXErrors();

// The X window beneath `window`, or 0 when it is not on an X server.
unsigned long XWindowOf(SDL_Window* window);

// Gives the X window beneath `window` its icons (_NET_WM_ICON) in the form the property takes:
// for each icon its width, its height and its pixels as 0xAARRGGBB, row by row.
void SetXIcons(SDL_Window* window, const std::vector<unsigned long>& icons);

// Whether the window-system message `msg` says that the X window `xWindow` was destroyed.
bool SaysDestroyed(const SDL_SysWMmsg* msg, unsigned long xWindow);

}  // namespace vortana::gfx
