// The title screen, the exit screen and the maker's mark.
#pragma once

#include "gfx/graphics.hpp"
#include "lettering/lettering.hpp"

namespace vortana::shell {

void DrawTitleScreen(gfx::Graphics& g, lettering::Lettering& text);
void DrawExitScreen(gfx::Graphics& g, lettering::Lettering& text);
void DrawMakerMark(gfx::Graphics& g);

}  // namespace vortana::shell
