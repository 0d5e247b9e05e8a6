// Placeholders until the arrow keys land.
#include "shell/arrow_keys.hpp"

namespace vortana::shell {
void DrawChooserFrame(gfx::Graphics&, const activity::ActivityState&, ChooserStyle) {}
void OnLeftKey(Program&) {}
void OnRightKey(Program&) {}
void OnUpKey(Program&) {}
void OnDownKey(Program&) {}
}  // namespace vortana::shell
