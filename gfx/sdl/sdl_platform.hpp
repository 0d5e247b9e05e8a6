// The desktop window backend. Only this folder includes SDL.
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
