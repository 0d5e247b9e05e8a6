// The 64-bit mixing step of the program's random numbers (the rain's and the tasks'): a counter
// moved on by a fixed odd step, its bits mixed so that neighbouring counts give unrelated numbers.
#pragma once

#include <cstdint>

namespace vortana::gfx {

// The counter's step: the golden ratio's fraction in 64 bits.
inline constexpr std::uint64_t kCounterStep = 0x9E3779B97F4A7C15ULL;

constexpr std::uint64_t MixBits(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

}  // namespace vortana::gfx
