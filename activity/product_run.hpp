// The product run: the check of the definition, the guides and the rain of random points,
// its return prompt, and the clean-up afterwards.
#pragma once

#include "activity/state.hpp"
#include "gfx/graphics.hpp"
#include "lettering/lettering.hpp"

namespace vortana::activity {

// Returns once ENTER was read; KeyCode is then 13.
void ShowProduct(gfx::Graphics& g, lettering::Lettering& text, ActivityState& state, gfx::KeyState& keys);
void ShowReturnPrompt(gfx::Graphics& g, lettering::Lettering& text);
void ClearRun(gfx::Graphics& g, ActivityState& state);

}  // namespace vortana::activity
