// Shared by the tests: scanners of the headless screen (pixel counts, lit extents) and a whole
// program run on a key script.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <ostream>

#include "gfx/graphics.hpp"
#include "gfx/headless/headless_platform.hpp"
#include "shell/program.hpp"
#include "shell/run_until_stopped.hpp"

namespace vortana::testing_support {

// How many pixels of the screen `pixelIs(x, y, colour)` holds for.
template <typename Predicate>
int CountPixels(const gfx::Graphics& g, Predicate pixelIs) {
  int n = 0;
  for (int y = 0; y < gfx::kScreenHeight; ++y) {
    for (int x = 0; x < gfx::kScreenWidth; ++x) n += pixelIs(x, y, g.Pixel(x, y)) ? 1 : 0;
  }
  return n;
}

// The pixels of `colour` in columns x0..x1.
inline int CountColour(const gfx::Graphics& g, int colour, int x0 = 0, int x1 = gfx::kScreenWidth - 1) {
  return CountPixels(g, [&](int x, int, int c) { return c == colour && x >= x0 && x <= x1; });
}

// A box of pixels, both ends included; min above max when it is empty.
struct Box {
  int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
  bool Empty() const { return minX > maxX; }
  bool operator==(const Box&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "x " << b.minX << ".." << b.maxX << ", y " << b.minY << ".." << b.maxY;
}

// The box around every pixel that is not black.
inline Box LitBox(const gfx::Graphics& g) {
  Box b;
  CountPixels(g, [&](int x, int y, int c) {
    if (c == 0) return false;
    b.minX = std::min(b.minX, x);
    b.maxX = std::max(b.maxX, x);
    b.minY = std::min(b.minY, y);
    b.maxY = std::max(b.maxY, y);
    return true;
  });
  return b;
}

// A whole program run on a key script; it stops where the script is used up.
struct ProgramRun {
  explicit ProgramRun(const char* tokens, std::uint64_t seed = 1)
      : platform(gfx::ParseKeyScript(tokens), seed), g(platform), p(g) {
    shell::RunUntilStopped(p);
  }
  gfx::HeadlessPlatform platform;
  gfx::Graphics g;
  shell::Program p;
};

}  // namespace vortana::testing_support
