// Desafios: sets of exercises on the activity's plane. This header holds the model that every
// frontend shares; it draws nothing and reads no keys.
//
//   ExerciseKind    the kinds of task, each a row of kKinds: its Portuguese name for the set
//                   description, its English name for the reports, its letter, its answer form.
//   Intervals       two open intervals A = (A1; A2) and B = (B1; B2) of whole numbers.
//   SetDescription  what a teacher asks for: "n=8 tipos=monte,conte seed=42 nota=70", and the
//                   records of tasks already done when a set is resumed ("feito=...").
//   Task            one task drawn from the set's seed: its kind, the given or target
//                   intervals, the point asked about, the pair count asked for.
//   Answer          what the pupil gave: intervals, a yes/no, or a count.
//   Check           the verdict on an answer and, when wrong, the hint naming the mistake.
//   TaskRecord      a finished task: kind, final answer, tries, outcome, time taken.
//   SetResult       the whole set: its description, seed, records and total time.
//
// Tasks come from the set's own generator (a 64-bit mix of the seed and the task's number),
// never from the random source of the rain, so a rain does not change the tasks that follow.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "activity/state.hpp"

namespace vortana::desafios {

enum class ExerciseKind { Build, Find, Member, Count, Choose };

// How a task is answered: a pair of intervals set on the panel, a yes or no, a count.
enum class AnswerForm { Intervals, YesNo, Count };

// One row a kind: every name and letter it goes by and how it is answered. Whatever else
// differs between kinds (how a task is drawn from the seed, checked, stated, shown, replayed)
// is a switch over ExerciseKind with no default, so that the compiler names each place a new
// kind must be handled.
struct KindRow {
  ExerciseKind kind;
  std::string_view portuguese;  // in a set description: tipos=monte,conte
  std::string_view json;        // in the state report and the class report
  char letter;                  // the first letter of a record in a progress text: "p1:5200:..."
  AnswerForm answer;
};

// The kinds in the order of the enum: a kind's number is its row, and the number the result
// code writes.
inline constexpr std::array kKinds{
    KindRow{ExerciseKind::Build, "monte", "build", 'm', AnswerForm::Intervals},
    KindRow{ExerciseKind::Find, "descubra", "find", 'd', AnswerForm::Intervals},
    KindRow{ExerciseKind::Member, "pertence", "member", 'p', AnswerForm::YesNo},
    KindRow{ExerciseKind::Count, "conte", "count", 'c', AnswerForm::Count},
    KindRow{ExerciseKind::Choose, "escolha", "choose", 'e', AnswerForm::Intervals},
};

// The number of kinds the enum has, counted by a switch that names each of them with no
// default: a kind added to the enum stops the build here until it is named, and then at the
// table's check below until it has its row.
constexpr std::size_t KindsInEnum() {
  std::size_t n = 0;
  while (true) {
    switch (static_cast<ExerciseKind>(n)) {
      case ExerciseKind::Build:
      case ExerciseKind::Find:
      case ExerciseKind::Member:
      case ExerciseKind::Count:
      case ExerciseKind::Choose: ++n; continue;
    }
    return n;
  }
}

// Every kind has one row, in the enum's order, with names and a letter of its own.
constexpr bool KindTableHolds() {
  if (kKinds.size() != KindsInEnum()) return false;
  for (std::size_t i = 0; i < kKinds.size(); ++i) {
    if (kKinds[i].kind != static_cast<ExerciseKind>(i)) return false;
    for (std::size_t j = 0; j < i; ++j) {
      const KindRow &a = kKinds[i], &b = kKinds[j];
      if (a.portuguese == b.portuguese || a.json == b.json || a.letter == b.letter) return false;
    }
  }
  return true;
}
static_assert(KindTableHolds(), "kKinds needs one row for each ExerciseKind, in order, its names and letter its own");

constexpr const KindRow& RowOf(ExerciseKind k) { return kKinds[static_cast<std::size_t>(k)]; }
constexpr AnswerForm AnswerFormOf(ExerciseKind k) { return RowOf(k).answer; }

inline constexpr auto kAllKinds = [] {
  std::array<ExerciseKind, kKinds.size()> all{};
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = kKinds[i].kind;
  return all;
}();

// "monte", "descubra", "pertence", "conte", "escolha": the names a set description uses.
constexpr std::string_view PortugueseName(ExerciseKind k) { return RowOf(k).portuguese; }
// "build", "find", "member", "count", "choose": the names the state report uses.
constexpr std::string_view JsonName(ExerciseKind k) { return RowOf(k).json; }

// A pair of intervals is a set of the activity's end points.
using Intervals = activity::EndPoints;

// The whole numbers strictly between the ends of each interval, multiplied: the integer pairs
// of A x B. A crossed or empty interval gives none.
int PairCount(const Intervals& i);
// The most pairs two intervals of the panel can hold; a count answer runs from 0 to this.
inline constexpr int kHighestCount = (activity::kHighestA - 1) * (activity::kHighestB - 1);
// "(2;7)x(3;9)": the short text of a pair of intervals in records and reports.
std::string IntervalsText(const Intervals& i);
// {"A1": 2, "A2": 7, "B1": 3, "B2": 9}: a pair of intervals in the state and class reports.
std::string IntervalsJson(const Intervals& i);

// What the pupil gave for a task. Which member counts depends on the kind's answer form:
// `intervals`, `member` (true: "sim") or `count`.
struct Answer {
  Intervals intervals;
  bool member = false;
  int count = 0;
  friend bool operator==(const Answer&, const Answer&) = default;
};

enum class Outcome { First, AfterHint, Wrong };
// "first", "after_hint", "wrong".
std::string_view JsonName(Outcome o);

// A finished task. `answer` is the pupil's last answer; `tries` counts the answers given (1 or
// 2; a yes/no task takes one, right or wrong); `ms` is the time from the statement to the
// verdict that ended the task.
struct TaskRecord {
  ExerciseKind kind = ExerciseKind::Build;
  Answer answer;
  int tries = 0;
  Outcome outcome = Outcome::First;
  long long ms = 0;
  friend bool operator==(const TaskRecord&, const TaskRecord&) = default;
};

// What a right answer after a hint is worth in the grade: half a task (the default), a whole one
// or nothing. The set description names it vale=meio, vale=inteiro or vale=nada.
enum class HintCredit { Half, Whole, None };
// "meio", "inteiro", "nada".
std::string_view PortugueseName(HintCredit c);

// The task in progress when a set was left, as a progress text keeps it: the answers given so
// far (each one wrong, or the task would be over), the last of them, and the time spent on the
// task up to it. Taken up again, the task comes back with these tries and the hint of that
// answer.
struct OpenTask {
  ExerciseKind kind = ExerciseKind::Build;
  int tries = 1;
  Answer last;
  long long ms = 0;
  friend bool operator==(const OpenTask&, const OpenTask&) = default;
};

inline constexpr int kDefaultTasks = 6;
inline constexpr int kMostTasks = 20;     // the results screen has a mark for each
inline constexpr int kHighestPass = 100;  // a pass mark is a percentage

// The highest end of B a set draws or a teacher writes: the top rows of the plane are the
// statement's.
inline constexpr int kHighestSetB = 15;

// The ends a set draws its intervals (and a member task's point) within: A's from a[0] to a[1],
// B's from b[0] to b[1]. Without a range, the whole panel below the statement.
struct NumberRange {
  std::array<int, 2> a{0, activity::kHighestA};
  std::array<int, 2> b{0, kHighestSetB};
  friend bool operator==(const NumberRange&, const NumberRange&) = default;
};

// A task the teacher wrote: its kind and its values in the order written, the ends A1, A2, B1, B2
// (monte, descubra, conte), the point x, y with or without A and B before it (pertence), the
// number of pairs (escolha). desafios/set_shape.hpp reads and checks them.
struct WrittenTask {
  ExerciseKind kind = ExerciseKind::Build;
  std::array<int, 6> values{};  // the first `count` of them; the others 0
  int count = 0;
  friend bool operator==(const WrittenTask&, const WrittenTask&) = default;
  // Adds a value; false when the task holds as many as any kind takes.
  bool Add(int v) {
    if (count == static_cast<int>(values.size())) return false;
    values[static_cast<std::size_t>(count++)] = v;
    return true;
  }
};

// A set as a teacher describes it. `seed` and `pass` are optional: a set without a seed takes
// the program's seed; `pass` is the pass mark in percent of the grade (GradePercent), for a
// report. `credit` is what a right answer after a hint is worth. `done` holds the records of a
// resumed set, in task order, and `open` the task after them when it was left with an answer
// given.
struct SetDescription {
  int n = kDefaultTasks;
  std::vector<ExerciseKind> kinds{kAllKinds.begin(), kAllKinds.end()};
  std::optional<std::uint64_t> seed;
  std::optional<int> pass;
  std::vector<TaskRecord> done;
  // How the teacher shaped it (desafios/set_shape.hpp): how many drawn tasks of each kind (in
  // the order of `kinds`, when given), the range of the drawn numbers, the tasks written, the
  // order shuffled for each pupil (`turn` is the pupil's own draw), hints, and the tasks
  // answered wrong asked once more at the end.
  std::vector<int> counts;
  std::optional<NumberRange> range;
  std::vector<WrittenTask> written;
  bool shuffled = false;
  std::optional<std::uint64_t> turn;
  bool hints = true;
  bool repeatWrong = false;
  HintCredit credit = HintCredit::Half;
  std::optional<OpenTask> open;
  friend bool operator==(const SetDescription&, const SetDescription&) = default;
};

enum class SetFault {
  NotAPart,
  GivenTwice,
  BadCount,
  BadKinds,
  BadSeed,
  BadPass,
  BadCredit,
  BadDone,
  BadOpen,  // aberta= that is not the set's next task with one wrong answer
  // The parts that shape a set (desafios/set_shape.hpp).
  BadRange,       // faixa= that cannot be read, or outside the panel
  NarrowRange,    // faixa= too narrow for a kind drawn: `detail` is the kind's name
  BadWritten,     // tarefas= with a task that cannot be asked: `task` is its number, `why` the fault
  CountMismatch,  // n= that is not the tasks counted and written, or more than 20 of them
  BadOrder,
  BadTurn,
  BadHints,
  BadRepeat,  // repetir= that is not sim or nao, or a set too long to ask its wrong tasks again
};

// What is wrong with a written task.
enum class WrittenFault {
  None,
  Unknown,      // no kind's name first
  Values,       // not the values its kind asks for
  OutOfPanel,   // an end or a point outside the panel (A 0 to 26, B 0 to 15)
  Crossed,      // an interval that ends where it starts or before
  Empty,        // an interval with no whole number inside, where the kind needs one
  NoSuchCount,  // a number of pairs no pair of intervals of the panel holds
};

// Why a set description cannot be read: `part` is the part at fault as written ("n=0").
struct SetError {
  SetError(std::string partAtFault, SetFault why) : part(std::move(partAtFault)), fault(why) {}
  std::string part;
  SetFault fault;
  std::string detail;  // the kind of a range too narrow
  int task = 0;        // the written task at fault, from 1
  WrittenFault writtenFault = WrittenFault::None;
  // One line for the user: "set part 'n=0': n needs a whole number from 1 to 20, as in n=8".
  std::string Message() const;
  friend bool operator==(const SetError&, const SetError&) = default;
};

// Reads a set description: blank-separated parts n=N (1 to 20), tipos=KIND,KIND (the
// Portuguese names, each at most once), seed=N, nota=P (0 to 100), vale=meio|inteiro|nada,
// feito=RECORDS (as ProgressText writes them, at most n, each of its task's kind and with the
// outcome its answer gives) and aberta=TASK (the task in progress after them, as ProgressText
// writes it; only with feito), each part at most once, in any order.
std::variant<SetDescription, SetError> ParseSet(std::string_view text);

// The description with every part written: "n=6 tipos=monte,descubra seed=42" (nota, feito and
// aberta only when they are there, vale only when it is not meio). ParseSet reads it back to the
// same description.
std::string SetText(const SetDescription& set);

// One task of a set. `target` is the region to build or find, or the given A and B of member
// and count; `point` is the pair asked about (member); `pairs` is the count asked for (choose)
// or the right count (count).
struct Task {
  ExerciseKind kind = ExerciseKind::Build;
  Intervals target;
  std::array<int, 2> point{};
  int pairs = 0;
  friend bool operator==(const Task&, const Task&) = default;
};

// The tasks of a set: `set.n` of them, of the kinds of `set.kinds` in a mixed order that gives
// every kind its turn, drawn from `seed` alone.
std::vector<Task> GenerateTasks(const SetDescription& set, std::uint64_t seed);

// The tasks a set that repeats its wrong ones asks again after `tasks` (its first pass): those
// of the first pass answered wrong, in their order, once the first pass is over; else none.
std::vector<Task> TasksAgain(const SetDescription& set, const std::vector<Task>& tasks,
                             const std::vector<TaskRecord>& records);

// The seed of the set that follows, when a new set is asked for after the results.
constexpr std::uint64_t NextSeed(std::uint64_t seed) { return seed + 1; }

// What a wrong answer did wrong. The hint names the mistake without giving the answer; the hint
// of a yes/no task comes with its verdict, as there is no second try to give it away.
enum class Hint {
  None,
  Swapped,        // A and B exchanged
  EndsInside,     // ends one step in: the first and last whole numbers taken for the ends
  EndsOutside,    // ends one step out, beyond the border
  EndsMixed,      // ends one step off, some in and some out
  OffByOne,       // choose: the pairs counted with the ends, as if they belonged
  Crossed,        // an interval that ends before it starts
  ARight,         // A is right, B is not
  BRight,         // B is right, A is not
  Neither,        // neither interval is right
  BothInside,     // member: "nao" for a point whose x is in A and y in B
  XOnEnd,         // member: "sim", but x is an end of A (y is in B)
  XOutside,       // member: "sim", but x lies beyond A (y is in B)
  YOnEnd,         // member: "sim", but y is an end of B (x is in A)
  YOutside,       // member: "sim", but y lies beyond B (x is in A)
  NeitherInside,  // member: "sim", but neither x is in A nor y in B
  EmptyInterval,  // count: an interval holds no whole number, so there are no pairs
  NoPairs,        // count: 0, though both intervals hold whole numbers
  EndsCounted,    // count: the end points were counted too
  Differences,    // count: the differences of the ends multiplied (one end of each counted)
  Added,          // count: the two counts added instead of multiplied
  AMiscounted,    // count: B's whole numbers times a wrong count of A's
  BMiscounted,    // count: A's whole numbers times a wrong count of B's
  Miscounted,     // count: any other count
  OtherCount,     // choose: the intervals give another number of pairs
};

struct Check {
  bool right = false;
  Hint hint = Hint::None;
  friend bool operator==(const Check&, const Check&) = default;
};

Check CheckAnswer(const Task& task, const Answer& answer);

// The right answer of a task, as the answer screen shows it: for choose, one pair of
// intervals with the asked number of pairs.
Answer RightAnswer(const Task& task);

// The short text of an answer in a record: "(2;7)x(3;9)", "sim", "nao", "24".
std::string ResponseText(ExerciseKind kind, const Answer& answer);

struct Score {
  int first = 0;
  int afterHint = 0;
  int wrong = 0;
  friend bool operator==(const Score&, const Score&) = default;
};
// The score with one more task of outcome `o`.
void Tally(Score& s, Outcome o);
Score ScoreOf(const std::vector<TaskRecord>& records);

// The grade: a point for each task right at the first try, the hint's credit for each right
// after a hint, in halves of a point ("4,5 de 6" is 9).
int HalfPoints(const Score& score, HintCredit credit);
// The grade in percent of `total` tasks, rounded to the nearest whole percent (a half up). The
// results screen, the state report, the platform's score and the class report all take it from
// here.
int GradePercent(const Score& score, int total, HintCredit credit);
// The points as the results screen writes them, in the screens' coding: "4", "4;5" (4,5).
std::string PointsText(int halfPoints);

// A finished (or running) set: what was asked, the seed its tasks came from, what was done.
struct SetResult {
  SetDescription set;
  std::uint64_t seed = 0;
  std::vector<TaskRecord> records;
  long long ms = 0;
};

// The compact text of a running set, from which it can be taken up again where it was left:
// the set's description with its seed, a part feito= holding the records so far, and a part
// aberta= for the task in progress when it has been answered (its kind, tries, time and last
// answer), as in "n=6 tipos=monte,conte seed=42 feito=mp1:5200:2.7.3.9 aberta=c1:9100:24".
// ParseSet reads it.
std::string ProgressText(const SetDescription& set, std::uint64_t seed, const std::vector<TaskRecord>& records,
                         const std::optional<OpenTask>& open = std::nullopt);

}  // namespace vortana::desafios
