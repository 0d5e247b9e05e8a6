// The program context: everything the program keeps for a whole run, in one place, so that a
// test can build a fresh program.
#pragma once

#include <string_view>

#include "activity/state.hpp"
#include "gfx/graphics.hpp"
#include "lettering/lettering.hpp"
#include "titlecurve/animation.hpp"

namespace vortana::shell {

enum class ScreenState { StartUp, Title, ActivitySetUp, ActivityPolling, ActivityRun, ExitPrompt, Finished };

std::string_view NameOf(ScreenState s);

struct Program {
  explicit Program(gfx::Graphics& graphics) : g(graphics) {}
  gfx::Graphics& g;
  ScreenState State = ScreenState::StartUp;
  gfx::KeyState keys;
  lettering::ColourTables colours;
  activity::ActivityState activity;
  titlecurve::TitleAnimation curve;
};

// The main flow: start-up, the title, the activity screen and the exit prompt, until the
// program is finished (or the platform stops it by throwing gfx::ProgramStopped).
void RunProgram(Program& p);

}  // namespace vortana::shell
