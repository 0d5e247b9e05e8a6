// Printed sheets of a set of exercises: for each pupil number its variant of the tasks, each
// task's statement and plane as the program draws them, the room an answer takes, and, for the
// teacher's key, the right answer and the hint each typical mistake earns.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "desafios/exercise.hpp"
#include "gfx/graphics.hpp"

namespace vortana::paper {

// The most pupils one printing takes.
inline constexpr int kMostPupils = 60;

// The plane of a task's screen, traced as it is drawn: the axes with their numbers, the region
// of a "descubra" task and the pair of a "pertence" task; nothing of the ground or the panel.
std::vector<gfx::TracedMark> PlaneMarks(const desafios::Task& task);

// The marks as an SVG picture in screen pixels (one unit a pixel, cropped to the plane), each
// line a stroke one pixel wide, in the screen's colours on white paper: sharp at any size.
std::string PlaneSvg(const std::vector<gfx::TracedMark>& marks);

// The seed of pupil `number` (from 1): the set's own seed, or with variants one seed per pupil.
std::uint64_t VariantSeed(std::uint64_t seed, int number, bool variants);

// A wrong answer pupils often give to a task, what it shows, and the hint the program gives it.
struct Mistake {
  std::string what;  // "Trocou A e B"
  desafios::Answer answer;
  std::string hint;  // in plain words, as the screen's hint line says it
};
std::vector<Mistake> TypicalMistakes(const desafios::Task& task);

// The sheets of `pupils` pupils (1 to kMostPupils) of `set` (which must have a seed), as JSON
// for the teacher's page: {"ok": true, "pupils": [{"number", "seed", "set", "tasks": [{"kind",
// "form", "given", "statement", "answer", "plane", "mistakes": [{"what", "answer", "hint"}]}]}]}, or
// {"ok": false, "message"} for a request it cannot print.
std::string SheetsJson(std::string_view setText, int pupils, bool variants);

// A paper sheet's marks as a result code the class reads like a screen's: for each task of
// `setText` (a pupil's variant, with its seed) in order, "c" (right), "d" (right after a hint)
// or "e:ANSWER" (the pupil's answer as written: "2;8;3;9" for intervals, "sim" or "não", a
// count), which the program judges; blank-separated. A task marked wrong needs its answer, since
// a code holds what the pupil answered. Returns {"ok": true, "code"} or {"ok": false, "message"}.
std::string PaperCodeJson(std::string_view setText, std::string_view marks, std::string_view name);

}  // namespace vortana::paper
