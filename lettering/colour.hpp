// Colour table entries are reals; the colour they draw is the entry rounded like a DRAW
// reference (halves to even).
#pragma once

#include "gfx/graphics.hpp"

namespace vortana::lettering {

inline int ColourNumber(float entry) { return static_cast<int>(gfx::DrawRef(entry).Rounded()); }

}  // namespace vortana::lettering
