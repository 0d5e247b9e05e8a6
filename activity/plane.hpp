// The activity screen's fixed layout: frame, plane, panel and colour swatches.
#pragma once

#include "activity/state.hpp"
#include "gfx/graphics.hpp"

namespace vortana::activity {

// Draws the whole activity screen but the maker's mark, the highlight and the chooser frame,
// with the end points of `state` in the panel.
void DrawActivityScreen(gfx::Graphics& g, const ActivityState& state);

// The plane alone, as the activity screen draws it: the axes with their ticks, arrowheads and
// numbers, without the ground, the frame or the panel (a printed sheet draws it on paper).
void DrawPlaneAxes(gfx::Graphics& g);

}  // namespace vortana::activity
