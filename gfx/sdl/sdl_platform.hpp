// The desktop window backend (SDL2; only this folder includes SDL).
// Implements: the screen at its 4:3 shape in a resizable window or full screen (F11, Alt+Enter),
// redrawn only where rows changed; keys queued as they arrive, with the keyboard's own repeat;
// clicks through the sound card (silent without one); screenshots (F12) to the pictures folder;
// pacing to `speed` polls per second; closing the window or Ctrl+C stops the program.
// Does not implement: key scripts, a virtual clock, recorded tones.
#pragma once

#include <memory>
#include <stdexcept>

#include "gfx/platform.hpp"

namespace vortana::gfx {

struct WindowOptions {
  bool fullscreen = true;
  long long speed = 2000;  // keyboard polls per second at most; 0 for no limit
  bool verbose = false;    // let the sound driver tell why there is no sound
};

// There is no display to open a window on.
struct NoDisplayError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::unique_ptr<Platform> CreateWindowPlatform(const WindowOptions& options);

}  // namespace vortana::gfx
