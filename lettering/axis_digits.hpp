// The square digits of the axis numbers.
#pragma once

#include "gfx/graphics.hpp"

namespace vortana::lettering {

// Draws `digit` (0..9) in dark grey with its top-left corner at (x, y), at DRAW scale 4.
void DrawAxisDigit(gfx::Graphics& g, int digit, int x, int y);

}  // namespace vortana::lettering
