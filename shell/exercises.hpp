// A set of exercises as the program runs it: the set, its tasks, where the pupil stands, and what
// has been done. The screens of the set are screen states of the main flow.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "activity/exercise.hpp"
#include "activity/exercise_screen.hpp"

namespace vortana::shell {

struct ExerciseSession {
  activity::SetDescription set;
  std::uint64_t seed = 0;
  std::vector<activity::Task> tasks;
  std::size_t number = 0;  // the task on the screen, from 0
  activity::ExercisePhase phase = activity::ExercisePhase::Task;
  int tries = 0;                               // answers given to this task
  activity::Hint hint = activity::Hint::None;  // the hint of the first wrong answer
  activity::Answer given;                      // the last answer given
  int count = 0;                               // the count the panel shows (count tasks)
  std::vector<activity::TaskRecord> records;
  // The first (wrong) answer of each task answered twice, beside its record; unknown for the
  // records of a set taken up again.
  std::optional<activity::Answer> firstGiven;
  std::vector<std::optional<activity::Answer>> firstAnswers;
  std::string resultCode;  // the code the results screen shows, once the set is over
  long long taskStartMs = 0;
  long long setStartMs = 0;
  long long setMs = 0;  // the whole set, once it is over

  const activity::Task& Current() const { return tasks[number]; }
};

// A session at the first task of `set` not yet done, its tasks drawn from the set's seed, or
// `seed` when the set names none. Starts the clock at `nowMs`.
ExerciseSession StartSession(const activity::SetDescription& set, std::uint64_t seed, long long nowMs);

// The progress text of the session, from which it can be taken up at its next task.
std::string ProgressOf(const ExerciseSession& s);
// The time since the set began, in milliseconds (all of it once the set is over).
long long ElapsedMs(const ExerciseSession& s, long long nowMs);

}  // namespace vortana::shell
