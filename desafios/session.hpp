// A set of exercises as the program runs it: the set, its tasks, where the pupil stands, and what
// has been done. The screens that show it and the keys that drive it are the shell's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desafios/exercise.hpp"

namespace vortana::desafios {

// Where a set stands, as the screens show it.
enum class ExercisePhase { Task, Hint, Right, Answer, Result };
// "task", "hint", "right", "answer", "result".
std::string_view JsonName(ExercisePhase p);

struct ExerciseSession {
  desafios::SetDescription set;
  std::uint64_t seed = 0;
  std::vector<desafios::Task> tasks;
  std::size_t number = 0;  // the task on the screen, from 0
  desafios::ExercisePhase phase = desafios::ExercisePhase::Task;
  int tries = 0;                               // answers given to this task
  desafios::Hint hint = desafios::Hint::None;  // the hint of the first wrong answer
  desafios::Answer given;                      // the last answer given
  int count = 0;                               // the count the panel shows (count tasks)
  std::vector<desafios::TaskRecord> records;
  // The first (wrong) answer of each task answered twice, beside its record; unknown for the
  // records of a set taken up again.
  std::optional<desafios::Answer> firstGiven;
  std::vector<std::optional<desafios::Answer>> firstAnswers;
  std::string resultCode;  // the code the results screen shows, once the set is over
  long long taskStartMs = 0;
  long long answeredMs = 0;  // the time on this task up to its last answer
  long long setStartMs = 0;
  long long setMs = 0;  // the whole set, once it is over

  const desafios::Task& Current() const { return tasks[number]; }
};

// A session at the first task of `set` not yet done, its tasks drawn from the set's seed, or
// `seed` when the set names none; a task left open comes back with its tries, its last answer
// and the hint of it. Starts the clock at `nowMs`.
ExerciseSession StartSession(const desafios::SetDescription& set, std::uint64_t seed, long long nowMs);

// The progress text of the session, from which it can be taken up where it stands: at the open
// task with its tries and hint, or at the next task.
std::string ProgressOf(const ExerciseSession& s);
// The time since the set began, in milliseconds (all of it once the set is over).
long long ElapsedMs(const ExerciseSession& s, long long nowMs);

// The region the plane shows of the task on the screen, over the panel: the target of find at all
// times; once the task is over, the right region (for choose, the pupil's when it was right, else
// an example); none while the task is open otherwise (the panel's own A x B is what counts).
std::optional<Intervals> RegionShown(const ExerciseSession& s);

// The code of the finished set of `s`, carrying `name` (left out when the code cannot carry it).
std::string ResultCodeOf(const ExerciseSession& s, std::string_view name);

}  // namespace vortana::desafios
