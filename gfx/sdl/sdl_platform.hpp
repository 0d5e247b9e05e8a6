// The desktop window backend (SDL2; only this folder includes SDL). What it implements, in
// the files of this folder:
//   [x] the screen at its 4:3 display shape in a resizable window, or full screen (F11,
//       Alt+Enter) covering the display with or without a window manager   sdl_platform.cpp
//   [x] only the rows that changed are shown, stretched by the graphics card, or, with none,
//       scaled by the program into the window's own pixels   presenter.hpp, renderer_probe.cpp
//   [x] keys queued as they arrive, with the keyboard's own repeat; the keypad as cursor keys
//       with num lock off   key_map.cpp
//   [x] clicks through the sound card, the device open only while there is sound; silent, and
//       quiet, without one (--verbose tells why); --mudo for none
//                                                                        sound.cpp, quiet_libraries.cpp
//   [x] screenshots (F12) to the pictures folder   sdl_platform.cpp
//   [x] pacing to `speed` polls per second; idle screens sleep in the event wait, with the sound
//       system shut down   sdl_platform.cpp, sound.cpp
//   [x] the window's class and its icons for the desktop   sdl_platform.cpp, x11_hooks.cpp
//   [x] closing the window, Ctrl+C, a window destroyed from outside or a lost display end the
//       program quietly   sdl_platform.cpp, x11_hooks.cpp
//   [ ] mouse and touch: the program is driven from the keyboard alone
//   [ ] key scripts, a virtual clock, recorded tones: the headless backend's
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "gfx/platform.hpp"

namespace vortana::gfx {

// An icon the window shows the desktop: `size` x `size` colour indexes of the default palette.
struct WindowIcon {
  int size = 0;
  std::vector<std::uint8_t> pixels;
};

struct WindowOptions {
  bool fullscreen = true;
  long long speed = 2000;         // keyboard polls per second at most; 0 for no limit
  bool verbose = false;           // let the sound driver and the display libraries say what they say
  bool mute = false;              // no sound at all
  std::vector<WindowIcon> icons;  // smallest first
};

// The window's class, by which a desktop matches it to the program's menu entry.
inline constexpr const char* kWindowClass = "vortana";

// There is no display to open a window on.
struct NoDisplayError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::unique_ptr<Platform> CreateWindowPlatform(const WindowOptions& options);

}  // namespace vortana::gfx
