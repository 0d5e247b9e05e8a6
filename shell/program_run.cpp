// A run put together from what its host gives.
#include "shell/program_run.hpp"

#include <utility>

namespace vortana::shell {

std::optional<desafios::SetDescription> SeededSet(std::optional<desafios::SetDescription> asked,
                                                  std::optional<std::uint64_t> seed, std::uint64_t fallback) {
  if (asked && !asked->seed) asked->seed = seed.value_or(fallback);
  // A set in an order of each pupil's own draws it here, from the time of day: every pupil who
  // opens the same link (whose seed is the set's) gets an order of their own.
  if (asked && asked->shuffled && !asked->turn) asked->turn = fallback;
  return asked;
}

ProgramRun::ProgramRun(gfx::Platform& platform, RunSetup setup) : g(platform), program(g) {
  if (setup.seed) g.FixSeed(*setup.seed);
  program.start = setup.start;
  program.desafios = SeededSet(std::move(setup.desafios), setup.seed, platform.TimeOfDaySeed());
  program.qr = setup.qr;
  program.pupilName = std::move(setup.pupilName);
  program.clockMs = std::move(setup.clockMs);
}

}  // namespace vortana::shell
