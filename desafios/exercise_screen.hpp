// The screens of a set of exercises: the statement box over the plane, the target region and the
// point asked about, the count in the panel, and the results screen. Texts are coded as every
// text of the program is (lowercase letters stand for accented capitals).
#pragma once

#include <array>
#include <string>
#include <string_view>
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

// The colours of the exercise screens' texts and the grounds they are written on: the statement
// box is white (light green once the answer is right) with its lines in dark grey, black, blue
// and red; the results screen is the plane's grey with black and blue texts, and each mark's
// letter stands on its own ground. Every ink has a contrast of 4.5 : 1 or more with its ground.
struct TextInk {
  std::string_view what;
  int ink;
  int ground;
};
inline constexpr int kTaskBoxGround = gfx::colour::kWhite;
inline constexpr int kRightBoxGround = 10;  // light green
inline constexpr int kTaskNumberInk = gfx::colour::kDarkGrey;
inline constexpr int kStatementInk = gfx::colour::kBlack;
inline constexpr int kKeysInk = gfx::colour::kBlue;
inline constexpr int kHintInk = gfx::colour::kRed;
inline constexpr int kRightInk = gfx::colour::kBlack;
inline constexpr int kResultsGround = gfx::colour::kGrey;
inline constexpr int kResultsInk = gfx::colour::kBlack;
inline constexpr int kResultsHeadingInk = gfx::colour::kBlue;
inline constexpr int kResultsHeadingShadow = gfx::colour::kDarkGrey;
inline constexpr std::array<TextInk, 13> kTextInks{{
    {"task number", kTaskNumberInk, kTaskBoxGround},
    {"statement", kStatementInk, kTaskBoxGround},
    {"keys", kKeysInk, kTaskBoxGround},
    {"hint or answer", kHintInk, kTaskBoxGround},
    {"task number, right", kTaskNumberInk, kRightBoxGround},
    {"statement, right", kStatementInk, kRightBoxGround},
    {"keys, right", kKeysInk, kRightBoxGround},
    {"right", kRightInk, kRightBoxGround},
    {"count", gfx::colour::kBlack, gfx::colour::kGrey},
    {"results", kResultsInk, kResultsGround},
    {"results heading", kResultsHeadingInk, kResultsGround},
    {"right count", kResultsHeadingInk, kResultsGround},
    {"seed", kResultsInk, kResultsGround},
}};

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

// The results screen: its heading and the pupil's name, the score, a mark per task (left), the
// set's seed, and the keys; the area kResultCodeArea stays the screen's ground.
void DrawResults(gfx::Graphics& g, const std::vector<TaskRecord>& records, int total, std::uint64_t seed,
                 std::string_view name = {});

// `name` (UTF-8) in the small font's coding: capitals, digits and signs as they are, small
// letters as capitals, the accented capitals the font has by their code letters (é and É as
// "e"), other accented letters as their plain capital, and a blank for what the font cannot draw.
std::string ScreenName(std::string_view name);

}  // namespace vortana::desafios
