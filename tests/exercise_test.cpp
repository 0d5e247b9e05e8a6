// Desafios, the model: the set description, the generated tasks, the checker with its hints,
// the score and the progress text that resumes a set.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "desafios/exercise.hpp"

namespace vortana::desafios {
namespace {

// Parses a text that the test expects to be good. A refusal is recorded with ADD_FAILURE, which,
// unlike the ASSERT macros, may be used in a function that returns a value; the caller then goes
// on with a default set.
SetDescription Read(const std::string& text) {
  const auto read = ParseSet(text);
  if (const auto* e = std::get_if<SetError>(&read)) ADD_FAILURE() << '"' << text << "\" refused: " << e->Message();
  return std::holds_alternative<SetDescription>(read) ? std::get<SetDescription>(read) : SetDescription{};
}

TEST(SetDescription, ReadsEachPartAndKeepsTheDefaultsForTheOthers) {
  using K = ExerciseKind;
  struct Case {
    const char* text;
    int n;
    std::vector<K> kinds;
    // The seed and the pass mark are optional, so a text that leaves them out can be told from one
    // that gives 0, as `nota=0` does.
    std::optional<std::uint64_t> seed;
    std::optional<int> pass;
  };
  const std::vector<K> all{kAllKinds.begin(), kAllKinds.end()};
  // The fourth text has leading and trailing blanks and a tab between its parts, and its seed is
  // 2^64 - 1, the largest that fits. The kinds are expected in the order written, as pertence
  // before descubra shows.
  const Case cases[] = {
      {"", 6, all, {}, {}},
      {"n=8 tipos=monte,conte", 8, {K::Build, K::Count}, {}, {}},
      {"tipos=escolha seed=42 nota=70", 6, {K::Choose}, 42, 70},
      {"  seed=18446744073709551615\tn=20 ", 20, all, 18446744073709551615ULL, {}},
      {"n=1 tipos=pertence,descubra nota=0", 1, {K::Member, K::Find}, {}, 0},
      {"nota=100", 6, all, {}, 100},
  };
  for (const Case& c : cases) {
    const SetDescription set = Read(c.text);
    EXPECT_EQ(set.n, c.n) << c.text;
    EXPECT_EQ(set.kinds, c.kinds) << c.text;
    EXPECT_EQ(set.seed, c.seed) << c.text;
    EXPECT_EQ(set.pass, c.pass) << c.text;
    // Writing the set and reading it again must give an equal set, including the parts that were
    // left to their defaults.
    EXPECT_EQ(Read(SetText(set)), set) << "written back as " << SetText(set);
  }
}

TEST(SetDescription, RefusesWhatItCannotReadNamingThePart) {
  struct Case {
    const char* text;
    const char* part;
    SetFault fault;
  };
  const Case cases[] = {
      {"n=0", "n=0", SetFault::BadCount},
      {"n=21", "n=21", SetFault::BadCount},
      {"n=", "n=", SetFault::BadCount},
      {"n=-1", "n=-1", SetFault::BadCount},
      {"tipos=", "tipos=", SetFault::BadKinds},
      {"tipos=monte,,conte", "tipos=monte,,conte", SetFault::BadKinds},
      {"tipos=monte,monte", "tipos=monte,monte", SetFault::BadKinds},
      {"tipos=build", "tipos=build", SetFault::BadKinds},
      {"tipos=Monte", "tipos=Monte", SetFault::BadKinds},
      {"seed=x", "seed=x", SetFault::BadSeed},
      {"seed=18446744073709551616", "seed=18446744073709551616", SetFault::BadSeed},
      {"nota=101", "nota=101", SetFault::BadPass},
      {"nota=7.5", "nota=7.5", SetFault::BadPass},
      {"n=3 n=3", "n=3", SetFault::GivenTwice},
      {"n=3 cor=2", "cor=2", SetFault::NotAPart},
      {"n", "n", SetFault::NotAPart},
      {"feito=", "feito=", SetFault::BadDone},  // no seed to take the tasks from
      {"vale=metade", "vale=metade", SetFault::BadCredit},
      {"vale=", "vale=", SetFault::BadCredit},
      {"vale=nada vale=nada", "vale=nada", SetFault::GivenTwice},
  };
  for (const Case& c : cases) {
    const auto read = ParseSet(c.text);
    const SetError* e = std::get_if<SetError>(&read);
    ASSERT_NE(e, nullptr) << '"' << c.text << "\" was read";
    EXPECT_EQ(e->part, c.part) << c.text;
    EXPECT_EQ(e->fault, c.fault) << c.text;
    EXPECT_EQ(e->Message().find(std::string("set part '") + c.part + "': "), 0U) << e->Message();
  }
}

TEST(SetDescription, ReadsWhatARightAnswerAfterAHintIsWorth) {
  const std::pair<const char*, HintCredit> cases[] = {
      {"n=4", HintCredit::Half},
      {"n=4 vale=meio", HintCredit::Half},
      {"n=4 vale=inteiro", HintCredit::Whole},
      {"vale=nada n=4", HintCredit::None},
  };
  for (const auto& [text, credit] : cases) {
    const SetDescription set = Read(text);
    EXPECT_EQ(set.credit, credit) << text;
    EXPECT_EQ(Read(SetText(set)), set) << "written back as " << SetText(set);
  }
  // The usual half is not written out, so a set's text stays as it was.
  EXPECT_EQ(SetText(Read("n=4 vale=meio")), SetText(Read("n=4")));
  EXPECT_EQ(SetText(Read("n=4 tipos=conte vale=nada")), "n=4 tipos=conte vale=nada");
}

// A set of `n` tasks of `kinds` (all five when none are given).
SetDescription Tasks(int n, std::vector<ExerciseKind> kinds = {kAllKinds.begin(), kAllKinds.end()}) {
  // Seed, pass mark and done records keep their defaults; callers hand the seed to GenerateTasks
  // themselves.
  SetDescription set;
  set.n = n;
  set.kinds = std::move(kinds);
  return set;
}

// The other fields keep their defaults, since the score test sets nothing but outcomes.
TaskRecord WithOutcome(Outcome o) {
  TaskRecord r;
  r.outcome = o;
  return r;
}

bool InRange(const Intervals& i) {
  return i.A1 >= 0 && i.A2 <= activity::kHighestA && i.B1 >= 0 && i.B2 <= activity::kHighestB && i.A1 < i.A2 &&
         i.B1 < i.B2;
}

// Many sets of every kind: each task can be answered on the panel, and its own right answer
// passes the checker.
TEST(Tasks, EveryVariantIsSolvableOnThePanel) {
  for (std::uint64_t seed = 0; seed < 300; ++seed) {
    for (const Task& t : GenerateTasks(Tasks(kMostTasks), seed)) {
      const Answer right = RightAnswer(t);
      EXPECT_TRUE(CheckAnswer(t, right).right) << "seed " << seed << " kind " << JsonName(t.kind);
      switch (t.kind) {
        case ExerciseKind::Build:
        case ExerciseKind::Find: EXPECT_TRUE(InRange(t.target)) << seed; break;
        case ExerciseKind::Member:
          EXPECT_TRUE(InRange(t.target)) << seed;
          EXPECT_TRUE(t.point[0] >= 0 && t.point[0] <= activity::kHighestA && t.point[1] >= 0 &&
                      t.point[1] <= activity::kHighestB)
              << seed;
          break;
        case ExerciseKind::Count:
          EXPECT_TRUE(InRange(t.target)) << seed;
          EXPECT_EQ(t.pairs, PairCount(t.target));
          EXPECT_LE(t.pairs, kHighestCount);
          break;
        case ExerciseKind::Choose:
          EXPECT_GT(t.pairs, 0);
          EXPECT_TRUE(InRange(right.intervals)) << seed;
          break;
      }
    }
  }
}

TEST(Tasks, TheSameForASeedDifferentAcrossSeedsEveryKindInTurn) {
  const SetDescription six;
  EXPECT_EQ(GenerateTasks(six, 42), GenerateTasks(six, 42));
  EXPECT_NE(GenerateTasks(six, 42), GenerateTasks(six, 43));
  std::vector<std::vector<Task>> sets;
  for (std::uint64_t seed = 0; seed < 50; ++seed) {
    const std::vector<Task> tasks = GenerateTasks(six, seed);
    // Each new set is compared with those before it, so the 50 seeds are checked in all 1225
    // pairs.
    for (const auto& earlier : sets) EXPECT_NE(earlier, tasks) << seed;
    sets.push_back(tasks);
  }

  // Five kinds asked for: the first five tasks are one of each.
  for (std::uint64_t seed = 0; seed < 20; ++seed) {
    std::set<ExerciseKind> firstRound;
    // Seven tasks from five kinds run past the first round, so the check also covers a set that
    // does not end with the round.
    const std::vector<Task> tasks = GenerateTasks(Tasks(7), seed);
    ASSERT_EQ(tasks.size(), 7U);
    // The std::set drops repeats, so a size of 5 means that no kind came twice in the round.
    for (int i = 0; i < 5; ++i) firstRound.insert(tasks[static_cast<std::size_t>(i)].kind);
    EXPECT_EQ(firstRound.size(), 5U) << seed;
  }
  const SetDescription counts = Tasks(4, {ExerciseKind::Count});
  for (const Task& t : GenerateTasks(counts, 9)) EXPECT_EQ(t.kind, ExerciseKind::Count);

  // A task does not depend on the set's length.
  EXPECT_EQ(GenerateTasks(Tasks(3), 7)[1], GenerateTasks(Tasks(9), 7)[1]);
}

// Over a thousand yes/no tasks: "sim" and "nao" about as often, at most a third on the border,
// and points outside that fail in x, in y, in both, and swapped pairs of points inside.
TEST(Tasks, MemberAnswersAreBalanced) {
  int tasks = 0, yes = 0, border = 0, failX = 0, failY = 0, failBoth = 0, swapped = 0;
  for (std::uint64_t seed = 0; seed < 50; ++seed) {
    for (const Task& t : GenerateTasks(Tasks(kMostTasks, {ExerciseKind::Member}), seed)) {
      const Intervals& i = t.target;
      const auto [x, y] = t.point;
      const bool xIn = i.A1 < x && x < i.A2;
      const bool yIn = i.B1 < y && y < i.B2;
      const bool xNear = x >= i.A1 && x <= i.A2, yNear = y >= i.B1 && y <= i.B2;
      ++tasks;
      yes += xIn && yIn;
      border += xNear && yNear && !(xIn && yIn);
      failX += !xNear && yIn;
      failY += xIn && !yNear;
      failBoth += !xNear && !yNear;
      swapped += !(xIn && yIn) && y > i.A1 && y < i.A2 && x > i.B1 && x < i.B2;
      EXPECT_LE(y, 15) << "clear of the statement";
    }
  }
  ASSERT_EQ(tasks, 1000);
  EXPECT_GE(yes, 400);
  EXPECT_LE(yes, 600);
  EXPECT_LE(border, 333);
  EXPECT_GE(failX, 50);
  EXPECT_GE(failY, 50);
  EXPECT_GE(failBoth, 50);
  EXPECT_GE(swapped, 50);
}

TEST(Tasks, MemberVariantsHoldInsideOutsideAndEveryBorderLine) {
  std::set<std::string> seen;
  const SetDescription members = Tasks(kMostTasks, {ExerciseKind::Member});
  for (std::uint64_t seed = 0; seed < 40; ++seed) {
    for (const Task& t : GenerateTasks(members, seed)) {
      const Intervals& i = t.target;
      const auto [x, y] = t.point;
      // The coordinates are tested apart, so one point can add several labels: a corner adds two,
      // and a point on the line x = A1 counts even when its y is out of the interval. "outside" is
      // judged by x alone.
      if (x == i.A1) seen.insert("x=A1");
      if (x == i.A2) seen.insert("x=A2");
      if (y == i.B1) seen.insert("y=B1");
      if (y == i.B2) seen.insert("y=B2");
      if (x > i.A1 && x < i.A2 && y > i.B1 && y < i.B2) seen.insert("inside");
      if (x < i.A1 || x > i.A2) seen.insert("outside");
    }
  }
  // Equality asks for all six labels, so a generator that stopped making one variant would fail
  // here.
  EXPECT_EQ(seen, (std::set<std::string>{"x=A1", "x=A2", "y=B1", "y=B2", "inside", "outside"}));
}

// A choose task asks for a count of 2 to 8 columns by 2 to 6 rows, none of them often, and the
// program's example answer has that count.
TEST(Tasks, ChooseCountsAreSpreadOverTheProductsTheyCanBe) {
  std::map<int, int> seen;
  for (std::uint64_t seed = 0; seed < 50; ++seed) {
    for (const Task& t : GenerateTasks(Tasks(kMostTasks, {ExerciseKind::Choose}), seed)) {
      ++seen[t.pairs];
      EXPECT_EQ(PairCount(RightAnswer(t).intervals), t.pairs);
      bool product = false;
      for (int columns = 2; columns <= 8; ++columns) {
        product = product || (t.pairs % columns == 0 && t.pairs / columns >= 2 && t.pairs / columns <= 6);
      }
      EXPECT_TRUE(product) << t.pairs;
    }
  }
  EXPECT_EQ(seen.size(), 22U);
  for (const auto& [pairs, times] : seen) EXPECT_LE(times, 70) << pairs << " in 1000 tasks";
}

// A count of 0 is asked for now and then (an interval with nothing inside, in A or in B), but in
// at most one task in ten, so that 0 is no safe guess.
TEST(Tasks, CountsIncludeAnIntervalWithNothingInsideNowAndThen) {
  int tasks = 0, emptyA = 0, emptyB = 0;
  for (std::uint64_t seed = 0; seed < 50; ++seed) {
    for (const Task& t : GenerateTasks(Tasks(kMostTasks, {ExerciseKind::Count}), seed)) {
      ++tasks;
      EXPECT_EQ(t.pairs, PairCount(t.target));
      emptyA += t.target.A2 - t.target.A1 == 1;
      emptyB += t.target.B2 - t.target.B1 == 1;
    }
  }
  ASSERT_EQ(tasks, 1000);
  EXPECT_GT(emptyA, 0);
  EXPECT_GT(emptyB, 0);
  EXPECT_LE(emptyA + emptyB, 100);
}

// Every mistake its own row: the hint must name what the pupil did, not a neighbouring mistake.
TEST(Checker, AnswerGivesVerdictAndHint) {
  using K = ExerciseKind;
  const Intervals t{2, 7, 3, 9};  // A holds 3 to 6 (4 whole numbers), B 4 to 8 (5)
  struct Case {
    Task task;
    Answer answer;
    Check check;
  };
  const Task build{K::Build, t};
  const Task find{K::Find, t};
  auto member = [&t](int x, int y) { return Task{K::Member, t, {x, y}}; };
  const Task count{K::Count, t, {}, 20};              // 4 columns x 5 rows
  const Task emptyB{K::Count, {6, 12, 3, 4}, {}, 0};  // (3; 4) holds no whole number
  const Task emptyA{K::Count, {5, 6, 3, 9}, {}, 0};
  const Task square{K::Count, {2, 6, 2, 6}, {}, 9};  // 3 x 3: a miscount could be of A or of B
  const Task choose{K::Choose, {}, {}, 24};
  auto ab = [](int a1, int a2, int b1, int b2) { return Answer{Intervals{a1, a2, b1, b2}}; };
  auto yes = [](bool y) { return Answer{{}, y, 0}; };
  auto n = [](int c) { return Answer{{}, false, c}; };
  const Case cases[] = {
      {build, ab(2, 7, 3, 9), {true, Hint::None}},
      {build, ab(3, 9, 2, 7), {false, Hint::Swapped}},
      {find, ab(3, 9, 2, 7), {false, Hint::Swapped}},
      {build, ab(7, 2, 3, 9), {false, Hint::Crossed}},
      {build, ab(2, 7, 9, 3), {false, Hint::Crossed}},
      {build, ab(3, 6, 4, 8), {false, Hint::EndsInside}},  // the first and last whole numbers as ends
      {find, ab(3, 6, 4, 8), {false, Hint::EndsInside}},
      {build, ab(3, 6, 3, 9), {false, Hint::EndsInside}},    // in A only
      {build, ab(1, 8, 2, 10), {false, Hint::EndsOutside}},  // each end a step beyond
      {build, ab(2, 7, 2, 10), {false, Hint::EndsOutside}},  // in B only
      {find, ab(1, 7, 3, 9), {false, Hint::EndsOutside}},
      {build, ab(3, 8, 3, 9), {false, Hint::EndsMixed}},  // A moved a step to the right
      {find, ab(1, 6, 4, 10), {false, Hint::EndsMixed}},
      {build, ab(2, 7, 0, 4), {false, Hint::ARight}},
      {build, ab(10, 20, 3, 9), {false, Hint::BRight}},
      {find, ab(10, 20, 0, 1), {false, Hint::Neither}},
      {member(4, 5), yes(true), {true, Hint::None}},
      {member(4, 5), yes(false), {false, Hint::BothInside}},
      {member(7, 5), yes(false), {true, Hint::None}},
      {member(7, 5), yes(true), {false, Hint::XOnEnd}},
      {member(2, 8), yes(true), {false, Hint::XOnEnd}},
      {member(11, 5), yes(true), {false, Hint::XOutside}},
      {member(8, 6), yes(true), {false, Hint::XOutside}},  // (6; 8), inside, written the other way round
      {member(0, 4), yes(true), {false, Hint::XOutside}},
      {member(4, 9), yes(true), {false, Hint::YOnEnd}},
      {member(3, 3), yes(true), {false, Hint::YOnEnd}},
      {member(6, 14), yes(true), {false, Hint::YOutside}},
      {member(2, 3), yes(true), {false, Hint::NeitherInside}},  // a corner
      {member(12, 1), yes(true), {false, Hint::NeitherInside}},
      {member(12, 1), yes(false), {true, Hint::None}},
      {count, n(20), {true, Hint::None}},
      {count, n(0), {false, Hint::NoPairs}},
      {count, n(42), {false, Hint::EndsCounted}},  // 6 x 7, the ends too
      {count, n(30), {false, Hint::Differences}},  // 5 x 6, the ends subtracted
      {count, n(9), {false, Hint::Added}},         // 4 + 5
      {count, n(11), {false, Hint::Added}},        // 5 + 6
      {count, n(13), {false, Hint::Added}},        // 6 + 7
      {count, n(15), {false, Hint::AMiscounted}},  // 3 x 5
      {count, n(25), {false, Hint::AMiscounted}},  // 5 x 5
      {count, n(24), {false, Hint::BMiscounted}},  // 4 x 6
      {count, n(16), {false, Hint::BMiscounted}},  // 4 x 4
      {count, n(21), {false, Hint::Miscounted}},
      {count, n(19), {false, Hint::Miscounted}},
      {emptyB, n(0), {true, Hint::None}},
      {emptyB, n(5), {false, Hint::EmptyInterval}},  // 5 x 1, as if (3; 4) held a whole number
      {emptyB, n(10), {false, Hint::EmptyInterval}},
      {emptyA, n(5), {false, Hint::EmptyInterval}},
      {square, n(12), {false, Hint::Miscounted}},  // 4 x 3 or 3 x 4: which interval is not known
      {square, n(6), {false, Hint::Added}},        // 3 + 3
      {choose, ab(0, 7, 0, 5), {true, Hint::None}},
      {choose, ab(0, 5, 0, 5), {false, Hint::OtherCount}},
      {choose, ab(0, 9, 0, 3), {false, Hint::OtherCount}},
      {choose, ab(0, 6, 0, 4), {false, Hint::OffByOne}},  // 24 with the ends counted
      {choose, ab(1, 7, 1, 5), {false, Hint::OffByOne}},
      {choose, ab(5, 1, 0, 9), {false, Hint::Crossed}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckAnswer(c.task, c.answer), c.check)
        << JsonName(c.task.kind) << " " << IntervalsText(c.task.target) << " (" << c.task.point[0] << ";"
        << c.task.point[1] << ") answered " << ResponseText(c.task.kind, c.answer) << ": hint "
        << static_cast<int>(CheckAnswer(c.task, c.answer).hint);
  }
}

TEST(Checker, RightAnswersAndTheirTexts) {
  using K = ExerciseKind;
  EXPECT_EQ(ResponseText(K::Build, RightAnswer({K::Build, {2, 7, 3, 9}})), "(2;7)x(3;9)");
  // y = 9 is B2, on the border, so the answer is no; one step lower, at 8, the next line expects
  // yes.
  EXPECT_EQ(ResponseText(K::Member, RightAnswer({K::Member, {2, 7, 3, 9}, {4, 9}})), "nao");
  EXPECT_EQ(ResponseText(K::Member, RightAnswer({K::Member, {2, 7, 3, 9}, {4, 8}})), "sim");
  EXPECT_EQ(ResponseText(K::Count, RightAnswer({K::Count, {2, 7, 3, 9}, {}, 20})), "20");
  // The intervals start at 0, and (0;7) holds 6 whole numbers and (0;5) holds 4. For 25 both
  // become (0;6), with 5 each.
  EXPECT_EQ(ResponseText(K::Choose, RightAnswer({K::Choose, {}, {}, 24})), "(0;7)x(0;5)");
  EXPECT_EQ(ResponseText(K::Choose, RightAnswer({K::Choose, {}, {}, 25})), "(0;6)x(0;6)");
  // The whole panel: 25 x 17 = 425 pairs, the highest count a pupil can be asked for.
  EXPECT_EQ(PairCount({0, 26, 0, 18}), kHighestCount);
  // Nothing lies between 3 and 4, so 0 x 17 = 0. Crossed ends, as in the next line, must also give
  // 0 and not a negative count.
  EXPECT_EQ(PairCount({3, 4, 0, 18}), 0);
  EXPECT_EQ(PairCount({5, 2, 0, 18}), 0);
}

TEST(Progress, ReadsBackToTheSameSetSeedAndRecords) {
  const SetDescription set = Read("n=4 tipos=monte,pertence,conte nota=60");
  const std::vector<Task> tasks = GenerateTasks(set, 42);
  std::vector<TaskRecord> records;
  // With no records yet the text still ends in an empty `feito=`, and the seed comes from the
  // argument because this set was read without one.
  EXPECT_EQ(ProgressText(set, 42, records), "n=4 tipos=monte,pertence,conte seed=42 nota=60 feito=");
  records.push_back({tasks[0].kind, RightAnswer(tasks[0]), 1, Outcome::First, 5200});
  // All three parts of the answer are filled because the kind of the second task depends on the
  // seed; whichever kind it is, it has a value to write.
  records.push_back({tasks[1].kind, Answer{{1, 2, 3, 4}, true, 17}, 2, Outcome::Wrong, 61000});
  records.push_back({tasks[2].kind, RightAnswer(tasks[2]), 2, Outcome::AfterHint, 0});
  const std::string text = ProgressText(set, 42, records);
  const SetDescription back = Read(text);
  EXPECT_EQ(back.seed, 42U);
  EXPECT_EQ(back.n, 4);
  EXPECT_EQ(back.kinds, set.kinds);
  EXPECT_EQ(back.pass, 60);
  // Three records for four tasks is a set left halfway. The loop below indexes `done`, so the size
  // must be certain first.
  ASSERT_EQ(back.done.size(), 3U);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back.done[i].kind, records[i].kind);
    EXPECT_EQ(back.done[i].tries, records[i].tries);
    EXPECT_EQ(back.done[i].outcome, records[i].outcome);
    EXPECT_EQ(back.done[i].ms, records[i].ms);
    // The text keeps only the part of the answer that belongs to the kind, so the response texts
    // are compared and not the whole Answers, whose unused parts may differ.
    EXPECT_EQ(ResponseText(back.done[i].kind, back.done[i].answer), ResponseText(records[i].kind, records[i].answer));
  }
  EXPECT_EQ(ProgressText(back, 42, back.done), text);
}

TEST(Progress, RefusesRecordsThatDoNotFitTheSet) {
  const std::vector<Task> tasks = GenerateTasks(Read("n=2 tipos=conte"), 5);
  ASSERT_EQ(tasks[0].kind, ExerciseKind::Count);
  const char* refused[] = {
      "n=2 tipos=conte seed=5 feito=mp1:10:1.2.3.4",              // a build record where a count task is
      "n=2 tipos=conte seed=5 feito=cp1:10:3,cp1:10:3,cp1:10:3",  // more records than tasks
      "n=2 tipos=conte seed=5 feito=cp2:10:3",                    // two tries are never right at once
      "n=2 tipos=conte seed=5 feito=cd1:10:3",                    // one try is never after a hint
      "n=2 tipos=conte seed=5 feito=cp1:10",                      // no answer
      "n=2 tipos=conte seed=5 feito=cp1:x:3",
      "n=2 tipos=conte seed=5 feito=cp1:10:426",  // more than the panel can hold
      "n=2 tipos=conte seed=5 feito=cp1:10:3,",
      "n=2 tipos=conte feito=cp1:10:3",  // no seed
  };
  // Outcomes that the answers do not give: a wrong count right after a hint, the right count wrong.
  const std::string right = std::to_string(tasks[0].pairs), wrong = std::to_string(tasks[0].pairs + 1);
  const std::string disagreeing[] = {"n=2 tipos=conte seed=5 feito=cd2:10:" + wrong,
                                     "n=2 tipos=conte seed=5 feito=ce2:10:" + right};
  std::vector<std::string> all(std::begin(refused), std::end(refused));
  all.insert(all.end(), std::begin(disagreeing), std::end(disagreeing));
  for (const std::string& text : all) {
    const auto read = ParseSet(text);
    const SetError* e = std::get_if<SetError>(&read);
    ASSERT_NE(e, nullptr) << text;
    EXPECT_EQ(e->fault, SetFault::BadDone) << text;
    EXPECT_EQ(e->part.rfind("feito=", 0), 0U) << text;
  }
  EXPECT_EQ(Read("n=2 tipos=conte seed=5 feito=cd2:10:" + right).done.size(), 1U);
  EXPECT_EQ(Read("n=2 tipos=conte seed=5 feito=ce2:10:" + wrong).done.size(), 1U);
}

TEST(Progress, TakesAYesNoTaskWrongAtItsOneTry) {
  const Task member = GenerateTasks(Read("n=1 tipos=pertence"), 5).front();
  const std::string wrong = RightAnswer(member).member ? "0" : "1";
  EXPECT_EQ(Read("n=1 tipos=pertence seed=5 feito=pe1:10:" + wrong).done.at(0).outcome, Outcome::Wrong);
  const auto count = ParseSet("n=1 tipos=conte seed=5 feito=ce1:10:3");
  ASSERT_TRUE(std::holds_alternative<SetError>(count)) << "a count is wrong only after two tries";
}

TEST(Progress, KeepsTheTaskInProgressAndRefusesOneThatDoesNotFit) {
  const SetDescription set = Read("n=2 tipos=conte");
  const std::vector<Task> tasks = GenerateTasks(set, 5);
  const std::string wrong = std::to_string(tasks[0].pairs + 1), right = std::to_string(tasks[0].pairs);
  // A first wrong answer after no records, and after one.
  const OpenTask first{ExerciseKind::Count, 1, Answer{{}, false, tasks[0].pairs + 1}, 9100};
  const std::string text = ProgressText(set, 5, {}, first);
  EXPECT_EQ(text, "n=2 tipos=conte seed=5 feito= aberta=c1:9100:" + wrong);
  EXPECT_EQ(Read(text).open, first);
  EXPECT_TRUE(Read(text).done.empty());
  const std::vector<TaskRecord> done{{ExerciseKind::Count, RightAnswer(tasks[0]), 1, Outcome::First, 10}};
  const OpenTask second{ExerciseKind::Count, 1, Answer{{}, false, tasks[1].pairs + 1}, 0};
  const SetDescription back = Read(ProgressText(set, 5, done, second));
  EXPECT_EQ(back.open, second);
  EXPECT_EQ(back.done.size(), 1U);
  EXPECT_EQ(ProgressText(back, 5, back.done, back.open), ProgressText(set, 5, done, second));

  const std::string refused[] = {
      "n=2 tipos=conte seed=5 aberta=c1:10:" + wrong,                             // no records before it
      "n=2 tipos=conte aberta=c1:10:" + wrong,                                    // no seed
      "n=2 tipos=conte seed=5 feito= aberta=c1:10:" + right,                      // a right answer ends the task
      "n=2 tipos=conte seed=5 feito= aberta=c2:10:" + wrong,                      // a second answer ends it too
      "n=2 tipos=conte seed=5 feito= aberta=m1:10:1.2.3.4",                       // another kind than the task's
      "n=2 tipos=conte seed=5 feito= aberta=c1:10",                               // no answer
      "n=2 tipos=conte seed=5 feito= aberta=c1:x:3",                              // no time
      "n=2 tipos=conte seed=5 feito= aberta=c1:10:426",                           // more than the panel can hold
      "n=2 tipos=conte seed=5 feito= aberta=c1:10:" + wrong + ",c1:1:3",          // two tasks in progress
      "n=1 tipos=conte seed=5 feito=cp1:10:" + right + " aberta=c1:10:" + wrong,  // after the last task
  };
  for (const std::string& t : refused) {
    const auto read = ParseSet(t);
    const SetError* e = std::get_if<SetError>(&read);
    ASSERT_NE(e, nullptr) << t;
    EXPECT_EQ(e->fault, SetFault::BadOpen) << t;
    EXPECT_EQ(e->part.rfind("aberta=", 0), 0U) << t;
    EXPECT_NE(e->Message().find("aberta=c1:9100:24"), std::string::npos) << e->Message();
  }
}

TEST(Score, CountsEachOutcome) {
  const std::vector<TaskRecord> records{WithOutcome(Outcome::First), WithOutcome(Outcome::Wrong),
                                        WithOutcome(Outcome::First), WithOutcome(Outcome::AfterHint)};
  EXPECT_EQ(ScoreOf(records), (Score{2, 1, 1}));
  // No records gives a score of zero values, as for a set that has just begun.
  EXPECT_EQ(ScoreOf({}), Score{});
}

// The grade: a point a task right at once, the hint's credit for one right after the hint.
TEST(Score, GradeCountsARightAnswerAfterAHintAsTheSetSays) {
  struct Case {
    Score score;
    int total;
    HintCredit credit;
    int halves;
    int percent;
    const char* points;
  };
  const Case cases[] = {
      {{3, 2, 1}, 6, HintCredit::Half, 8, 67, "4"},
      {{3, 2, 1}, 6, HintCredit::Whole, 10, 83, "5"},
      {{3, 2, 1}, 6, HintCredit::None, 6, 50, "3"},
      {{0, 6, 0}, 6, HintCredit::Half, 6, 50, "3"},  // every task after its hint: half marks
      {{4, 1, 1}, 6, HintCredit::Half, 9, 75, "4;5"},
      {{0, 1, 0}, 8, HintCredit::Half, 1, 6, "0;5"},   // 6.25 % rounds down
      {{0, 1, 1}, 4, HintCredit::Half, 1, 13, "0;5"},  // 12.5 % rounds up
      {{6, 0, 0}, 6, HintCredit::None, 12, 100, "6"},
      {{0, 0, 0}, 0, HintCredit::Half, 0, 0, "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HalfPoints(c.score, c.credit), c.halves) << c.percent;
    EXPECT_EQ(GradePercent(c.score, c.total, c.credit), c.percent) << c.halves;
    EXPECT_EQ(PointsText(HalfPoints(c.score, c.credit)), c.points);
  }
}

}  // namespace
}  // namespace vortana::desafios
