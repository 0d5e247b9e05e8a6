// Switching one panel field between its highlighted and its normal look.
#pragma once

#include "activity/state.hpp"
#include "gfx/graphics.hpp"
#include "lettering/lettering.hpp"

namespace vortana::activity {

void HighlightField(gfx::Graphics& g, lettering::Lettering& text, const ActivityState& state);
void RestoreField(gfx::Graphics& g, lettering::Lettering& text, const ActivityState& state);

}  // namespace vortana::activity
