// The teacher's replay of a result code: the pupil's screens at each verdict and the results
// screen, drawn by the program itself on a key script built from the answers the code holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/qr_code.hpp"

namespace vortana::turma {

struct ReplayScreen {
  std::vector<std::uint8_t> screen;  // 640 x 350 colour indexes, row by row
  std::string caption;               // "Tarefa 2, primeira resposta: dica"
};

struct Replay {
  std::string keys;  // the key script, as --keys takes it with --desafios SET --aluno NAME
  std::string set;   // the set, as --desafios takes it
  std::string name;
  std::vector<ReplayScreen> screens;
};

// The replay of `code`, with `qr` drawing the results screen's code; nothing for a text that is
// no result code, or a code that left out a first answer the replay needs (a long set's code
// has no room for them), or whose answers the program does not judge as the code says.
// A shaped set's code is replayed on the one of `knownSets` it names (see SetOfCode).
std::optional<Replay> ReplayOf(std::string_view code, gfx::QrEncoder qr, std::string_view knownSets = {});

}  // namespace vortana::turma
