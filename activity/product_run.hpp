// The product run: the check of the definition, the guides and the rain of random points,
// its return prompt, and the clean-up afterwards.
#pragma once

#include "activity/state.hpp"
#include "gfx/graphics.hpp"

namespace vortana::activity {

// Runs the product until ENTER is read; KeyCode is then ENTER.
void RunProductUntilEnter(gfx::Graphics& g, ActivityState& state, gfx::KeyState& keys);
void ClearRun(gfx::Graphics& g, ActivityState& state);

}  // namespace vortana::activity
