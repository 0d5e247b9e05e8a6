// The arrow-key handlers of the activity screen and the colour chooser's selection frame.
#pragma once

#include "shell/program.hpp"

namespace vortana::shell {

enum class ChooserStyle { Highlighted, Plain };

void DrawChooserFrame(gfx::Graphics& g, const activity::ActivityState& state, ChooserStyle style);

void OnLeftKey(Program& p);
void OnRightKey(Program& p);
void OnUpKey(Program& p);
void OnDownKey(Program& p);

}  // namespace vortana::shell
