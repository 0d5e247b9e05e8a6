// The set editor of the teacher's page: what the program says of a set description and of a
// written task as the teacher types them, as JSON for the page. The page builds the description
// from its fields; the program alone reads it, as every frontend does.
#pragma once

#include <string>
#include <string_view>

namespace vortana::turma {

// {"ok": true, "set": "n=6 tipos=... faixa=0-10", "n": 6, "shaped": true, "digest": "1a2b3c4d",
//  "pass": 70, "lines": ["monte A = (2; 7), B = (3; 9)"]} for a set the program reads (`set` as
// the program writes it back, `pass` null without a pass mark, `digest` null for a set the
// result code carries whole), or {"ok": false, "part": "faixa=0-2", "message": "..."} with the
// refusal in Portuguese.
std::string CheckSetJson(std::string_view text);

// {"ok": true, "task": "monte.2.7.3.9", "line": "monte A = (2; 7), B = (3; 9)"} for a written
// task the program reads (`task` as a set description's tarefas= holds it), or
// {"ok": false, "message": "..."} saying in Portuguese what is wrong.
std::string WrittenLineJson(std::string_view line);

}  // namespace vortana::turma
