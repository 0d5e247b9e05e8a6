// The title screen and the exit screen.
#pragma once

#include <optional>

#include "gfx/graphics.hpp"
#include "lettering/lettering.hpp"

namespace vortana::shell {

// A set of exercises the title announces: its tasks, and how many of them are done already
// (a set taken up again).
struct TitleSet {
  int tasks = 0;
  int done = 0;
};

// The big heading letters leave their pass colours in `colours` (entries 1 and 2). With a set
// of exercises, the plate's last three lines say so in place of the activity's keys.
void DrawTitleScreen(gfx::Graphics& g, lettering::ColourTables& colours, std::optional<TitleSet> set = std::nullopt);
void DrawExitScreen(gfx::Graphics& g);

}  // namespace vortana::shell
