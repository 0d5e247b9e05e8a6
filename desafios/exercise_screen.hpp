// The screens of a set of exercises: the statement box over the plane, the target region and the
// point asked about, the count in the panel, and the results screen. Texts are coded as every
// text of the program is (lowercase letters stand for accented capitals).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "desafios/exercise.hpp"
#include "desafios/session.hpp"
#include "gfx/graphics.hpp"

namespace vortana::desafios {

// What the statement box says about one task: its number, the statement, what to do, and the
// hint or the verdict (empty while the task is open without a hint).
struct TaskLines {
  std::string number;     // "DESAFIO 2 DE 6"
  std::string statement;  // "MONTE AXB COM A = (2;7) E B = (3;9)"
  std::string keys;       // "AS SETAS AJUSTAM A E B; ESPAcO MOSTRA E ENTER CONFERE"
  std::string verdict;    // "DICA: A E B ESTmO TROCADOS", "CERTO", "A RESPOSTA: ..."
};

// The lines of task `number` (from 0) of `total`. `hint` and `given` (the pupil's last answer)
// matter in the phases Hint and Answer.
TaskLines LinesOf(const Task& task, int number, int total, ExercisePhase phase, Hint hint, const Answer& given);

// The statement box at the top of the plane, its lines centred.
void DrawTaskBox(gfx::Graphics& g, const TaskLines& lines, ExercisePhase phase);
// The outline of the open rectangle of `region` on the plane, in a colour the rain never takes.
void DrawRegion(gfx::Graphics& g, const Intervals& region);
// The pair asked about, a small cross on the plane.
void DrawPairMark(gfx::Graphics& g, std::array<int, 2> pair);
// The count answered, in the panel's relation box; framed in red while it can change.
void DrawCountField(gfx::Graphics& g, int count, bool open);

// The results screen's area left free at its right for a code to scan (screen pixels).
struct ScreenArea {
  int x, y, width, height;
};
inline constexpr ScreenArea kResultCodeArea{410, 60, 200, 200};

// The results screen: the score, a mark per task (left), the set's seed, and the keys; the area
// kResultCodeArea stays the screen's ground.
void DrawResults(gfx::Graphics& g, const std::vector<TaskRecord>& records, int total, std::uint64_t seed);

}  // namespace vortana::desafios
