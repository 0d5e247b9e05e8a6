#include "gfx/sdl/sdl_platform.hpp"

namespace vortana::gfx {
std::unique_ptr<Platform> CreateWindowPlatform(const WindowOptions&) {
  throw NoDisplayError("no display to open a window on (run with --headless for a run without one)");
}
}  // namespace vortana::gfx
