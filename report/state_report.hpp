// The program's state as JSON, one writer for the headless --state and the page's test hook
// (window.vortana.state()), and the exercise event the page sends whenever a set moves on.
#pragma once

#include <string>

#include "shell/program.hpp"

namespace vortana::report {

// The state report around its list of tones, which the caller writes between the two parts
// (the headless run's list can be long): StateJsonBefore ends with "\"tones\": ", StateJsonAfter
// closes the object, with the "exercise" object first while a set runs. No newline at the end.
std::string StateJsonBefore(const shell::Program& p);
std::string StateJsonAfter(const shell::Program& p);

// The "exercise" object of the report: kind, number, total, phase, tries, score and the fields of
// the kind (target, point, pairs, count). Empty without a set.
std::string ExerciseJson(const shell::Program& p);

// The detail of the page's "vortana-exercise" event: the exercise object, the set (n, kinds,
// seed, pass), the records so far, the progress text and the time since the set began. Empty
// without a set.
std::string ExerciseEventJson(const shell::Program& p);

}  // namespace vortana::report
