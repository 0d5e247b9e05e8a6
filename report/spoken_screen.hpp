// The screen in Portuguese words, for a screen reader: what the picture shows and what has just
// changed, both taken from the program's state (never from the pixels).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "hearing/plane_sound.hpp"
#include "shell/program.hpp"

namespace vortana::report {

// What a sighted pupil tells apart on the screen.
enum class Scene { Title, Activity, Run, RefusedRun, Exit, Finished, Exercise, ExerciseRun, ExerciseResults };

// The facts the words are made of. During a refused run the end points are the user's own,
// which the run keeps aside while it shows the failure.
struct ScreenFacts {
  Scene scene = Scene::Title;
  activity::Field field = activity::Field::A1;
  activity::EndPoints ends;
  int colour = 1;
  // In a set of exercises: the task's number, its phase, the count shown, and the lines of its
  // statement box (or of the results) in words.
  int number = 0;
  desafios::ExercisePhase phase = desafios::ExercisePhase::Task;
  int count = 0;
  std::string task;
  std::string verdict;
  // The ear: the A × B it hears (none where there is no plane) and its cursor.
  std::optional<hearing::Region> heard;
  hearing::PlaneCursor ear;
  friend bool operator==(const ScreenFacts&, const ScreenFacts&) = default;
};

ScreenFacts FactsOf(const shell::Program& p);

// A coded screen text in plain words: the accented capitals and signs its code letters stand
// for ("DEFINIcmO" gives "DEFINIÇÃO", "AXB" gives "A × B", the chevrons give arrows).
std::string PlainWords(std::string_view coded);

// "(3; 5): dentro de A × B", "(3; 5): na borda, fora de A × B", "(3; 5): fora de A × B".
std::string PointWords(const hearing::Region& region, int x, int y);

// The page's large print of the task on the screen as JSON: {"tipo", "fase", "numero",
// "enunciado", "teclas", "veredito", "painel"}, the lines of the screen's statement box in plain
// words and the panel's values; "{}" away from a task.
std::string LargePrintJson(const shell::Program& p);

// The Portuguese name of colour 1 to 15 ("azul" ... "branco").
std::string_view ColourName(int colour);

// A description of the whole picture, for the canvas's accessible name.
std::string DescriptionOf(const ScreenFacts& facts);

// What has changed from `before` to `now`, as one short sentence; empty when nothing a pupil
// would notice changed. Without `before` the screen itself is news.
std::string NewsOf(const std::optional<ScreenFacts>& before, const ScreenFacts& now);

struct SpokenWords {
  std::string news;
  std::string description;
};

// Watches the program poll by poll and has words only when the facts changed.
class ScreenNarrator {
 public:
  std::optional<SpokenWords> Observe(const shell::Program& p);

 private:
  std::optional<ScreenFacts> last_;
};

}  // namespace vortana::report
