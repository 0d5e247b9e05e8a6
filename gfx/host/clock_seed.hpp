// The seed a live backend gives the random source when none is fixed: the time of day.
#pragma once

#include <cstdint>

namespace vortana::gfx {

// Microseconds since the epoch on the system clock.
std::uint64_t ClockSeed();

}  // namespace vortana::gfx
