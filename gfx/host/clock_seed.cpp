// The time-of-day seed of the live backends and the command line.
#include "gfx/host/clock_seed.hpp"

#include <chrono>

namespace vortana::gfx {

std::uint64_t ClockSeed() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

}  // namespace vortana::gfx
