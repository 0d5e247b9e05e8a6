// The square digits of the axis numbers.
#pragma once

#include "gfx/graphics.hpp"
#include "lettering/lettering.hpp"

namespace vortana::lettering {

// Draws `digit` (0..9) in dark grey with its top-left corner at (BigX, BigY), at DRAW scale 4.
void DrawAxisDigit(gfx::Graphics& g, const Lettering& in, int digit);

}  // namespace vortana::lettering
