/*
 * Builds the running state of a set from its description and answers questions about that state.
 * StartSession fixes the seed, generates the tasks and takes over the records already done; the
 * other functions read the session through const references, and its phase decides what most of
 * them return. ResultCodeOf reads setMs directly, so that has to be filled in before the call.
 */
#include "desafios/session.hpp"

#include "desafios/result_code.hpp"

namespace vortana::desafios {

std::string_view JsonName(ExercisePhase p) {
  switch (p) {
    case ExercisePhase::Task: return "task";
    case ExercisePhase::Hint: return "hint";
    case ExercisePhase::Right: return "right";
    case ExercisePhase::Answer: return "answer";
    case ExercisePhase::Result: return "result";
  }
  return "?";
}

ExerciseSession StartSession(const desafios::SetDescription& set, std::uint64_t seed, long long nowMs) {
  ExerciseSession s;
  s.set = set;
  s.seed = set.seed.value_or(seed);
  s.set.seed = s.seed;
  s.tasks = desafios::GenerateTasks(set, s.seed);
  s.records = set.done;
  const std::vector<desafios::Task> again = desafios::TasksAgain(set, s.tasks, s.records);
  // Appended behind the generated tasks, so the indexes of those do not move and the number of
  // records still points at the next task.
  s.tasks.insert(s.tasks.end(), again.begin(), again.end());
  s.firstAnswers.assign(s.records.size(), std::nullopt);
  s.set.done.clear();
  s.set.open.reset();
  s.number = s.records.size();
  long long earlier = 0;
  for (const desafios::TaskRecord& r : s.records) earlier += r.ms;
  s.setStartMs = nowMs - earlier;
  s.taskStartMs = nowMs;
  if (set.open && s.number < s.tasks.size()) {
    // The task as it was left: its tries, the answer on the panel, its hint, its time so far.
    const desafios::OpenTask& open = *set.open;
    s.phase = ExercisePhase::Hint;
    s.tries = open.tries;
    s.given = open.last;
    s.firstGiven = open.last;
    s.count = open.last.count;
    s.hint = desafios::CheckAnswer(s.Current(), open.last).hint;
    s.answeredMs = open.ms;
    s.taskStartMs = nowMs - open.ms;
    // With 10000 ms of records, 3000 ms on the open task and nowMs at 100000, setStartMs becomes
    // 90000 and then 87000. ElapsedMs starts at 13000, and the pause between sessions is not
    // counted.
    s.setStartMs -= open.ms;
  }
  if (s.number >= s.tasks.size()) {
    // Current() indexes tasks with number, so it stays on the last task: two tasks with two
    // records give 1.
    s.number = s.tasks.size() - 1;
    s.phase = ExercisePhase::Result;
    s.setMs = earlier;
  }
  return s;
}

std::optional<Intervals> RegionShown(const ExerciseSession& s) {
  const Task& t = s.Current();
  const bool open = s.phase == ExercisePhase::Task || s.phase == ExercisePhase::Hint;
  switch (t.kind) {
    case ExerciseKind::Find: return t.target;
    case ExerciseKind::Build:
    case ExerciseKind::Member:
    case ExerciseKind::Count:
      if (open) return std::nullopt;
      return t.target;
    case ExerciseKind::Choose:
      if (open) return std::nullopt;
      return s.phase == ExercisePhase::Right ? s.given.intervals : RightAnswer(t).intervals;
  }
  return std::nullopt;
}

std::string ProgressOf(const ExerciseSession& s) {
  std::optional<desafios::OpenTask> open;
  if (s.phase == ExercisePhase::Hint) open = desafios::OpenTask{s.Current().kind, s.tries, s.given, s.answeredMs};
  return desafios::ProgressText(s.set, s.seed, s.records, open);
}

long long ElapsedMs(const ExerciseSession& s, long long nowMs) {
  return s.phase == ExercisePhase::Result ? s.setMs : nowMs - s.setStartMs;
}

std::string ResultCodeOf(const ExerciseSession& s, std::string_view name) {
  const desafios::SetResult result{s.set, s.seed, s.records, s.setMs};
  // A result from CheckName that tests true drops the name; the code is then made without it.
  const std::string_view kept = desafios::CheckName(name) ? std::string_view{} : name;
  return desafios::EncodeResultCode(desafios::CodedResultOf(result, s.firstAnswers, kept)).value_or("");
}

}  // namespace vortana::desafios
