// The fixed layout of the activity screen: frame, plane, panel and colour swatches.
#pragma once

#include "activity/state.hpp"
#include "gfx/graphics.hpp"
#include "lettering/lettering.hpp"

namespace vortana::activity {

void DrawPlane(gfx::Graphics& g, lettering::Lettering& text, const ActivityState& state);

}  // namespace vortana::activity
