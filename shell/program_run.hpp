// A run of the program, put together the same way by every host (the terminal's headless run,
// the window, the page, the teacher's replays): the graphics on the host's platform and the
// program context on them, with what the host gives. Each host says only what differs.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "activity/start_values.hpp"
#include "desafios/exercise.hpp"
#include "gfx/graphics.hpp"
#include "gfx/platform.hpp"
#include "gfx/qr_code.hpp"
#include "shell/program.hpp"

namespace vortana::shell {

// What a host gives a run.
struct RunSetup {
  // The session's seed (the rain's, and the tasks' when the set names none); none: the rain
  // takes the platform's clock.
  std::optional<std::uint64_t> seed{};
  activity::StartValues start{};
  // The set of exercises asked for (none: the activity). Its tasks come from its own seed=,
  // else `seed`, else the platform's time of day.
  std::optional<desafios::SetDescription> desafios{};
  gfx::QrEncoder qr = nullptr;               // none: the results screen draws no code
  std::function<std::string()> pupilName{};  // none: the code carries no name
  std::function<long long()> clockMs{};      // none: the time is the polls counted
};

// The set `asked` with the seed its tasks come from: its own, else `seed`, else `fallback`; and a
// set shuffled for each pupil with the pupil's draw: its own, else `fallback`.
std::optional<desafios::SetDescription> SeededSet(std::optional<desafios::SetDescription> asked,
                                                  std::optional<std::uint64_t> seed, std::uint64_t fallback);

// The graphics and the program of one run; RunUntilStopped(run.program) or
// RunProgram(run.program) runs it.
class ProgramRun {
 public:
  ProgramRun(gfx::Platform& platform, RunSetup setup);
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  gfx::Graphics g;
  Program program;
};

}  // namespace vortana::shell
