// The maker's mark in the top-left corner of the title, the activity and the exit screens.
#pragma once

#include "gfx/graphics.hpp"

namespace vortana::shell {

void DrawMakerMark(gfx::Graphics& g);

}  // namespace vortana::shell
