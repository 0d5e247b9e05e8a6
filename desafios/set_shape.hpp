// The parts of a set description that shape a set beyond its number of tasks and kinds, as the
// teacher's set editor writes them:
//
//   faixa=0-10          the ends of A and B a set draws, both within 0 to 10
//   faixa=0-20,0-12     A's within 0 to 20, B's within 0 to 12
//   tarefas=monte.2.7.3.9,pertence.4.11
//                       tasks the teacher wrote, with their values (see WrittenTask)
//   ordem=escrita       the written tasks first, as written, then the drawn ones (the default)
//   ordem=sorteada      every task in an order of the pupil's own, drawn when the set begins
//   vez=N               that draw, which the progress text and the result code keep
//   dicas=sim|nao       a first wrong answer gets a hint and a second try, or is wrong at once
//   repetir=sim|nao     the tasks answered wrong are asked once more at the end
//
// ParseSet reads them beside n=, tipos=, seed=, nota= and feito=; this file reads, checks and
// writes them, and says in Portuguese what is wrong with a set for the teacher's page.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "activity/settings_parts.hpp"
#include "desafios/exercise.hpp"

namespace vortana::desafios {

// The names of the parts this file reads, as the pages pass them on from an address.
inline constexpr std::array<std::string_view, 6> kShapePartNames{"faixa", "tarefas", "ordem",
                                                                 "vez",   "dicas",   "repetir"};

// The most tasks of a set that asks its wrong ones again: the results screen has a mark for
// each of at most twice as many.
inline constexpr int kMostRepeatedTasks = kMostTasks / 2;

// The text of each part as written, for the checks that weigh one part against another (and
// to refuse a part given twice).
struct WrittenParts {
  std::string_view n, tipos, faixa, tarefas, ordem, vez, dicas, repetir;
  bool nGiven = false;
};

enum class ShapeRead { NotMine, Read, Refused };
// Reads `part` into `set` when it is one of this file's, and notes it in `parts`; `error` holds
// the fault when it is refused.
ShapeRead ReadShapePart(const activity::SettingsPart& part, SetDescription& set, WrittenParts& parts,
                        std::optional<SetError>& error);
// Settles the number of tasks from the parts read (`set.n` as given, or the tasks counted and
// written when n= is not) and checks the parts against each other: n against the tasks counted
// and written, the range against the kinds it draws, a repeating set's length.
std::optional<SetError> SettleShape(SetDescription& set, const WrittenParts& parts);

// The parts of this file in a description's text, each only when it is not the default:
// " faixa=0-10 tarefas=monte.2.7.3.9 ordem=sorteada vez=7 dicas=nao repetir=sim".
std::string ShapeText(const SetDescription& set);

// How many tasks of the set are drawn from its seed: those that are not written.
int DrawnCount(const SetDescription& set);

// What is wrong with a written task, or None.
WrittenFault CheckWritten(const WrittenTask& task);
// A written task as the teacher types it, one a line: "monte A = (2; 7), B = (3; 9)",
// "descubra A = (1; 5), B = (0; 4)", "conte A = (1; 5), B = (2; 6)", "pertence (4; 11)",
// "pertence A = (2; 7), B = (3; 9), (4; 5)", "escolha 12". The kind's name first, then its
// numbers; signs, blanks and the letters A and B between them are read as they come.
std::variant<WrittenTask, WrittenFault> ReadWrittenLine(std::string_view line);
// The line ReadWrittenLine reads back to the same task.
std::string WrittenLine(const WrittenTask& task);

// The fault of `error` in a sentence for the teacher, in Portuguese:
// "n=0: o número de tarefas vai de 1 a 20."
std::string PortugueseMessage(const SetError& error);
// The fault of a written task, as that sentence says it: "o intervalo A = (7; 2) está cruzado".
std::string PortugueseReason(WrittenFault fault);

}  // namespace vortana::desafios
