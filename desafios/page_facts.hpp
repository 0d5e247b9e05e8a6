// What the pages and the package script must know of the program, written by the build from the
// program's own tables so that no list of kinds or limit is kept twice: the kinds (their names,
// letters and answer forms) and the limits of a set, a name and the panel.
#pragma once

#include <string>

namespace vortana::desafios {

// The facts as one JSON object:
//   {"kinds": [{"name": "monte", "report": "build", "letter": "m", "answer": "intervals"}, ...],
//    "default_tasks": 6, "most_tasks": 20, "highest_pass": 100, "name_characters": 24,
//    "name_ranges": [[32, 126], [160, 255]], "highest_a": 26, "highest_b": 18, "highest_count": 425}
std::string PageFactsJson();

}  // namespace vortana::desafios
