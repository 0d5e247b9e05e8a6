// The teacher's reading of a result code: a pupil's finished set as the teacher's page shows it
// (the tasks again from the set's seed, the pupil's answers, the verdicts and the mistakes they
// show), written as JSON for the page.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "desafios/result_code.hpp"

namespace vortana::turma {

// The set a code was played on, with its seed (and the pupil's order): from the code itself, or,
// for a shaped set that the code carries by its digest, the one of `knownSets` (descriptions,
// one a line, as the teacher's page made them) with that digest. Nothing when none has it.
std::optional<desafios::SetDescription> SetOfCode(const desafios::CodedResult& code, std::string_view knownSets);

// {"ok": true, "code": ..., "name": ..., "seed": "42", "n": 6, "kinds": [...], "set": "n=6 ...",
//  "seconds": 317, "score": {...}, "firsts": true, "tasks": [...]} for a code, or
// {"ok": false, "fault": "damaged", "message": "..."} for a text that is none, and "unknown_set"
// for the code of a shaped set none of `knownSets` is. docs/turma.md lists the members.
std::string ReadCodeJson(std::string_view text, std::string_view knownSets = {});

}  // namespace vortana::turma
