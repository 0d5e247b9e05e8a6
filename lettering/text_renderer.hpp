// The text renderer: one line in the small stroke font.
#pragma once

#include <string_view>

#include "gfx/graphics.hpp"

namespace vortana::lettering {

// Draws `text` from (x, y), the left edge of its first cell on the baseline, in `colour`, at
// `unit` pixels per font unit. The caller has set the DRAW scale to 4 * unit, and keeps it.
void DrawText(gfx::Graphics& g, std::string_view text, int x, int y, int colour, int unit = 1);

}  // namespace vortana::lettering
