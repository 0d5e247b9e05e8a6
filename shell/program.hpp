// The program context: everything the program keeps for a whole run, in one place, so that a
// test can build a fresh program.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "activity/exercise.hpp"
#include "activity/start_values.hpp"
#include "activity/state.hpp"
#include "gfx/graphics.hpp"
#include "lettering/lettering.hpp"
#include "shell/exercises.hpp"
#include "titlecurve/animation.hpp"

namespace vortana::shell {

enum class ScreenState {
  StartUp,
  Title,
  ActivitySetUp,
  ActivityPolling,
  ActivityRun,
  ExitPrompt,
  Finished,
  // A set of exercises, when one is asked for, instead of the activity.
  ExerciseScreen,
  ExerciseAnswer,
  ExerciseRun,
  ExerciseVerdict,
  ExerciseResults,
};

std::string_view NameOf(ScreenState s);

struct Program {
  explicit Program(gfx::Graphics& graphics) : g(graphics) {}
  gfx::Graphics& g;
  ScreenState State = ScreenState::StartUp;
  gfx::KeyState keys;
  lettering::ColourTables colours;
  activity::ActivityState activity;
  // What every fresh activity screen starts with (a preset may change it).
  activity::StartValues start;
  titlecurve::TitleAnimation curve;
  // The set of exercises asked for (with its seed), which takes the activity's place after
  // the title, and the set running.
  std::optional<activity::SetDescription> desafios;
  std::optional<ExerciseSession> exercise;
  // The time in milliseconds, for the records of a set; without it the polls are counted.
  std::function<long long()> clockMs;
};

// The main flow: start-up, the title, the activity screen and the exit prompt, until the
// program is finished (or the platform stops it by throwing gfx::ProgramStopped).
void RunProgram(Program& p);

}  // namespace vortana::shell
