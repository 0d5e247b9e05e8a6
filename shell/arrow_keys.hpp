// The arrow-key handlers of the activity screen and the colour chooser's selection frame.
#pragma once

#include "shell/program.hpp"

namespace vortana::shell {

// The traps of the four arrow keys, all on or all off.
void ArrowTrapsOn(gfx::Graphics& g);
void ArrowTrapsOff(gfx::Graphics& g);

enum class ChooserStyle { Highlighted, Plain };

// The frame around the swatch of the chosen colour, placed by the colour chosen.
void DrawChooserFrame(gfx::Graphics& g, const activity::ActivityState& state, ChooserStyle style);

// The clicks of the arrow keys: a field chosen, a value changed.
void FieldClick(gfx::Graphics& g);
void ValueClick(gfx::Graphics& g);

// Binds the four traps to the handlers below, in the order left, right, up, down; binding does
// not switch them on.
void BindArrowKeys(Program& p);

void OnLeftKey(Program& p);
void OnRightKey(Program& p);
void OnUpKey(Program& p);
void OnDownKey(Program& p);

}  // namespace vortana::shell
