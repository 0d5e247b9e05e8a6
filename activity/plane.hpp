// The activity screen's fixed layout: frame, plane, panel and colour swatches.
#pragma once

#include "activity/state.hpp"
#include "gfx/graphics.hpp"

namespace vortana::activity {

// Draws the whole activity screen but the maker's mark, the highlight and the chooser frame,
// with the end points of `state` in the panel.
void DrawActivityScreen(gfx::Graphics& g, const ActivityState& state);

}  // namespace vortana::activity
