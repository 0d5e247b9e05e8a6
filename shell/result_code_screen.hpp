// The result code of a finished set, on its results screen as a QR code.
#pragma once

#include <string>
#include <string_view>

#include "shell/program.hpp"

namespace vortana::shell {

// The code of the finished set of `s`, carrying `name` (left out when the code cannot carry it).
std::string ResultCodeOf(const ExerciseSession& s, std::string_view name);

// Writes the code of p's finished set into the session and draws it in the results screen's
// area for it, with the host's QR encoder (nothing when the program has none).
void DrawResultCode(Program& p);

}  // namespace vortana::shell
