// The main flow run to its end, with the platform's stop as an ordinary outcome.
#include "shell/run_until_stopped.hpp"

#include "gfx/platform.hpp"

namespace vortana::shell {

bool RunUntilStopped(Program& p) {
  try {
    RunProgram(p);
    return true;
  } catch (const gfx::ProgramStopped&) {
    return false;
  }
}

}  // namespace vortana::shell
