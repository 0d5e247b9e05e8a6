// Running the whole program until it ends, by itself or because its platform stopped it.
#pragma once

#include "shell/program.hpp"

namespace vortana::shell {

// Runs the main flow of `p`. Returns true when the program finished by itself, false when its
// platform stopped it (a used-up key script, a closed window, Ctrl+C, a checker's limit).
bool RunUntilStopped(Program& p);

}  // namespace vortana::shell
