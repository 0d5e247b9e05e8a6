// Switching the selected panel field between its highlighted and its normal look.
#pragma once

#include "activity/state.hpp"
#include "gfx/graphics.hpp"

namespace vortana::activity {

void HighlightField(gfx::Graphics& g, const ActivityState& state);
void RestoreField(gfx::Graphics& g, const ActivityState& state);

}  // namespace vortana::activity
