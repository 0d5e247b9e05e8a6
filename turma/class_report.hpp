// The teacher's reading of a result code: a pupil's finished set as the teacher's page shows it
// (the tasks again from the set's seed, the pupil's answers, the verdicts and the mistakes they
// show), written as JSON for the page.
#pragma once

#include <string>
#include <string_view>

namespace vortana::turma {

// {"ok": true, "code": ..., "name": ..., "seed": "42", "n": 6, "kinds": [...], "set": "n=6 ...",
//  "seconds": 317, "score": {...}, "firsts": true, "tasks": [...]} for a code, or
// {"ok": false, "fault": "damaged", "message": "..."} for a text that is none. docs/turma.md
// lists the members.
std::string ReadCodeJson(std::string_view text);

}  // namespace vortana::turma
