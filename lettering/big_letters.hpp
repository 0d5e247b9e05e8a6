// The big filled title letters.
#pragma once

#include "gfx/graphics.hpp"
#include "lettering/lettering.hpp"

namespace vortana::lettering {

// Draws glyph BigLetterCode at (BigX, BigY), outline at DRAW scale Scale, for pass I (1: the
// shadow, 2: the face), writing the pass's entries of ColorMap and ColorMap2 first.
void BigLetterRenderer(gfx::Graphics& g, Lettering& in);

}  // namespace vortana::lettering
