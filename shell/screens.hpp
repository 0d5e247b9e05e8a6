// The title screen and the exit screen.
#pragma once

#include "gfx/graphics.hpp"
#include "lettering/lettering.hpp"

namespace vortana::shell {

// The big heading letters leave their pass colours in `colours` (entries 1 and 2).
void DrawTitleScreen(gfx::Graphics& g, lettering::ColourTables& colours);
void DrawExitScreen(gfx::Graphics& g);

}  // namespace vortana::shell
