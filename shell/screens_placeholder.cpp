// Placeholders until the title and exit screens land.
#include "shell/screens.hpp"

namespace vortana::shell {
void DrawTitleScreen(gfx::Graphics&, lettering::Lettering&) {}
void DrawExitScreen(gfx::Graphics&, lettering::Lettering&) {}
void DrawMakerMark(gfx::Graphics&) {}
}  // namespace vortana::shell
