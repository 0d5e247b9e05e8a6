// Desafios, the set as a teacher shapes it: the range, the written tasks, the kinds counted, the
// order, hints and the wrong tasks asked again; read, refused, written back and generated.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <string>
#include <variant>

#include "desafios/exercise.hpp"
#include "desafios/set_shape.hpp"

namespace vortana::desafios {
namespace {

using K = ExerciseKind;

// Parses `text` and expects success. A refusal is recorded with ADD_FAILURE, which doesn't stop
// the test, so the caller carries on with a default SetDescription and its own checks still run.
SetDescription Read(const std::string& text) {
  const auto read = ParseSet(text);
  if (const auto* e = std::get_if<SetError>(&read)) ADD_FAILURE() << '"' << text << "\" refused: " << e->Message();
  return std::holds_alternative<SetDescription>(read) ? std::get<SetDescription>(read) : SetDescription{};
}

// The mirror of Read: expects a refusal and hands back the error. If the text is accepted, the
// failure is recorded and the caller gets an error with an empty part and SetFault::NotAPart, so
// there is still something to compare.
SetError Refused(const std::string& text) {
  const auto read = ParseSet(text);
  if (const auto* e = std::get_if<SetError>(&read)) return *e;
  ADD_FAILURE() << '"' << text << "\" was read";
  return SetError{"", SetFault::NotAPart};
}

// Each text goes through four checks: its normal form, its task count, reading the normal form
// back, and generating tasks from it.
TEST(SetShape, ReadsEachPartAndWritesItBack) {
  struct Case {
    const char* text;
    const char* written;  // SetText of what was read
    // The count the set must end up with, whether given by n=, left out, or summed from the other
    // parts.
    int n;
  };
  // The expected texts show what SetText fills in and leaves out. With neither n= nor kinds given,
  // it writes n=6 and the five kinds. Two equal ranges, 5-9,5-9, shrink to one, and ordem=escrita,
  // dicas=sim and repetir=nao vanish because they are the defaults. Counts add up: monte:3 and
  // conte:2 with one written task make n=6.
  const Case cases[] = {
      {"faixa=0-10", "n=6 tipos=monte,descubra,pertence,conte,escolha faixa=0-10", 6},
      {"n=4 tipos=conte faixa=0-20,3-12", "n=4 tipos=conte faixa=0-20,3-12", 4},
      {"n=3 tipos=monte faixa=5-9,5-9", "n=3 tipos=monte faixa=5-9", 3},
      // Written tasks alone make the set; with n= the rest is drawn.
      {"tarefas=monte.2.7.3.9,pertence.4.11",
       "n=2 tipos=monte,descubra,pertence,conte,escolha tarefas=monte.2.7.3.9,pertence.4.11", 2},
      {"n=5 tipos=conte tarefas=escolha.12", "n=5 tipos=conte tarefas=escolha.12", 5},
      // Counted kinds make n, with the written tasks.
      {"tipos=monte:3,conte:2 tarefas=conte.1.5.2.6", "n=6 tipos=monte:3,conte:2 tarefas=conte.1.5.2.6", 6},
      {"n=5 tipos=escolha:5", "n=5 tipos=escolha:5", 5},
      {"ordem=sorteada vez=7 dicas=nao repetir=sim",
       "n=6 tipos=monte,descubra,pertence,conte,escolha ordem=sorteada vez=7 dicas=nao repetir=sim", 6},
      {"ordem=escrita dicas=sim repetir=nao tipos=monte", "n=6 tipos=monte", 6},
  };
  for (const Case& c : cases) {
    const SetDescription set = Read(c.text);
    EXPECT_EQ(SetText(set), c.written) << c.text;
    EXPECT_EQ(set.n, c.n) << c.text;
    // Compares whole descriptions and not just texts, so a field that SetText forgot to write
    // would show up here whenever a case sets it away from its default.
    EXPECT_EQ(Read(SetText(set)), set) << c.text;
    // The generator must deliver exactly the n that the parser settled on, written tasks included.
    EXPECT_EQ(GenerateTasks(set, 42).size(), static_cast<std::size_t>(set.n)) << c.text;
  }
}

// Each refusal is checked three ways: the part and fault in the error, the Portuguese sentence,
// and the start of the other message, which names the same part.
TEST(SetShape, RefusesNamingThePartInPortugueseAsTheTeachersPageShowsIt) {
  struct Case {
    const char* text;
    // The single part that gets the blame, as typed. In a text of several parts it is the one at
    // odds with the rest: for "n=1 tarefas=escolha.4,escolha.6" it is n=1, since two written tasks
    // can't fit in one.
    const char* part;
    SetFault fault;
    const char* message;  // the start of the Portuguese sentence after the part
  };
  // Several cases sit just past a limit: monte:15 with conte:6 makes 21 tasks where 20 is the
  // most, n=11 is one too many for repetir=sim, and n=4 disagrees with the 3 tasks that monte:3
  // counts.
  const Case cases[] = {
      {"faixa=10-0", "faixa=10-0", SetFault::BadRange, "a faixa é como 0-10"},
      {"faixa=0-27,0-10", "faixa=0-27,0-10", SetFault::BadRange, "a faixa é como"},
      {"faixa=0-20", "faixa=0-20", SetFault::BadRange, "a faixa é como"},  // B stops at 15
      {"faixa=0-2", "faixa=0-2", SetFault::NarrowRange, "a faixa é estreita demais para as tarefas de escolha"},
      {"tipos=monte faixa=0-10,4-5", "faixa=0-10,4-5", SetFault::NarrowRange,
       "a faixa é estreita demais para as tarefas de monte"},
      {"tarefas=monte.7.2.3.9", "tarefas=monte.7.2.3.9", SetFault::BadWritten,
       "a tarefa escrita 1: um intervalo cruzado"},
      {"tarefas=monte.2.7.3.9,pertence.4", "tarefas=monte.2.7.3.9,pertence.4", SetFault::BadWritten,
       "a tarefa escrita 2: faltam ou sobram"},
      {"tarefas=monte.2.3.3.9", "tarefas=monte.2.3.3.9", SetFault::BadWritten,
       "a tarefa escrita 1: um intervalo sem nenhum"},
      {"tarefas=conte.0.30.1.2", "tarefas=conte.0.30.1.2", SetFault::BadWritten,
       "a tarefa escrita 1: um número fora do plano"},
      {"tarefas=escolha.401", "tarefas=escolha.401", SetFault::BadWritten, "a tarefa escrita 1: nenhum par"},
      {"tarefas=dobre.1", "tarefas=dobre.1", SetFault::BadWritten, "a tarefa escrita 1: comece pelo tipo"},
      {"n=1 tarefas=escolha.4,escolha.6", "n=1", SetFault::CountMismatch, "as tarefas sorteadas e as escritas"},
      {"n=4 tipos=monte:3", "n=4", SetFault::CountMismatch, "as tarefas sorteadas e as escritas"},
      {"tipos=monte:15,conte:6", "tipos=monte:15,conte:6", SetFault::CountMismatch, "as tarefas sorteadas"},
      {"tipos=monte:3,conte", "tipos=monte:3,conte", SetFault::BadKinds, "os tipos são"},
      {"tipos=monte,conte:3", "tipos=monte,conte:3", SetFault::BadKinds, "os tipos são"},
      {"tipos=monte:0", "tipos=monte:0", SetFault::BadKinds, "os tipos são"},
      {"ordem=aleatoria", "ordem=aleatoria", SetFault::BadOrder, "a ordem é escrita ou sorteada"},
      {"vez=-1", "vez=-1", SetFault::BadTurn, "a vez é"},
      {"dicas=talvez", "dicas=talvez", SetFault::BadHints, "dicas é sim ou nao"},
      {"repetir=1", "repetir=1", SetFault::BadRepeat, "repetir é sim ou nao"},
      {"n=11 repetir=sim", "repetir=sim", SetFault::BadRepeat, "repetir é sim ou nao, e repete as erradas de até 10"},
      {"dicas=nao dicas=nao", "dicas=nao", SetFault::GivenTwice, "aparece duas vezes"},
      {"n=0", "n=0", SetFault::BadCount, "o número de tarefas vai de 1 a 20"},
  };
  for (const Case& c : cases) {
    const SetError e = Refused(c.text);
    EXPECT_EQ(e.part, c.part) << c.text;
    EXPECT_EQ(e.fault, c.fault) << c.text;
    const std::string said = PortugueseMessage(e);
    // A find result of 0 means the sentence starts with the quoted part and the expected words.
    // What follows is left open, so the tail of a sentence can be reworded without touching the
    // table.
    EXPECT_EQ(said.find("\u201c" + std::string(c.part) + "\u201d: " + c.message), 0U) << said;
    EXPECT_EQ(said.back(), '.') << said;
    EXPECT_EQ(e.Message().find(std::string("set part '") + c.part + "': "), 0U) << e.Message();
  }
}

// Covers the free form a teacher types, with brackets, semicolons and spaces, as opposed to the
// dotted form inside tarefas=.
TEST(SetShape, ReadsWrittenLinesAsTheTeacherTypesThem) {
  struct Case {
    const char* line;
    WrittenFault fault;
    // Compared only when the fault is None; in the refused cases K::Build just fills the field.
    K kind;
    // In the order they are typed: the ends of A, the ends of B, then the point if there is one.
    // For escolha it is the one number given.
    std::vector<int> values;
  };
  // Note the borders between faults: (2; 2) counts as crossed, while (2; 3) is in order but Empty.
  // B may not reach 16, and -2 is read as a number outside the panel, not as a malformed value.
  // Leading spaces are accepted, but a capital in "Monte" makes the kind unknown. A pertence line
  // takes either a point alone or A, B and a point.
  const Case cases[] = {
      {"monte A = (2; 7), B = (3; 9)", WrittenFault::None, K::Build, {2, 7, 3, 9}},
      {"  descubra A=(1;5) B=(0;4)", WrittenFault::None, K::Find, {1, 5, 0, 4}},
      {"conte (1; 2) x (2; 6)", WrittenFault::None, K::Count, {1, 2, 2, 6}},
      {"pertence (4; 11)", WrittenFault::None, K::Member, {4, 11}},
      {"pertence A = (2; 7), B = (3; 9), (4; 5)", WrittenFault::None, K::Member, {2, 7, 3, 9, 4, 5}},
      {"escolha 12", WrittenFault::None, K::Choose, {12}},
      {"monte A = (7; 2), B = (3; 9)", WrittenFault::Crossed, K::Build, {}},
      {"monte A = (2; 2), B = (3; 9)", WrittenFault::Crossed, K::Build, {}},
      {"descubra A = (2; 3), B = (3; 9)", WrittenFault::Empty, K::Build, {}},
      {"monte A = (2; 7), B = (3; 16)", WrittenFault::OutOfPanel, K::Build, {}},
      {"monte A = (-2; 7), B = (3; 9)", WrittenFault::OutOfPanel, K::Build, {}},
      {"pertence (27; 1)", WrittenFault::OutOfPanel, K::Build, {}},
      {"monte A = (2; 7)", WrittenFault::Values, K::Build, {}},
      {"monte A = (2; 7), C = (3; 9)", WrittenFault::Values, K::Build, {}},
      {"escolha 0", WrittenFault::NoSuchCount, K::Build, {}},
      {"escolha 401", WrittenFault::NoSuchCount, K::Build, {}},  // a prime past 25 and 17
      {"Monte A = (2; 7), B = (3; 9)", WrittenFault::Unknown, K::Build, {}},
      {"", WrittenFault::Unknown, K::Build, {}},
  };
  for (const Case& c : cases) {
    const auto read = ReadWrittenLine(c.line);
    if (c.fault != WrittenFault::None) {
      // ASSERT and not EXPECT, because std::get on the wrong alternative would throw; leaving the
      // test here keeps the failure readable.
      ASSERT_TRUE(std::holds_alternative<WrittenFault>(read)) << c.line;
      EXPECT_EQ(std::get<WrittenFault>(read), c.fault) << c.line;
      EXPECT_FALSE(PortugueseReason(c.fault).empty());
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<WrittenTask>(read)) << c.line;
    const WrittenTask& t = std::get<WrittenTask>(read);
    WrittenTask expected;
    expected.kind = c.kind;
    // The expected task is built through Add, so the comparison below covers the whole WrittenTask
    // and not only the listed values.
    for (const int v : c.values) expected.Add(v);
    EXPECT_EQ(t, expected) << c.line;
    // Writing the task out as a line and reading it again must give the same task, even where the
    // typed line had different spacing or punctuation.
    EXPECT_EQ(ReadWrittenLine(WrittenLine(t)), read) << WrittenLine(t);
  }
}

TEST(SetShape, WrittenTasksComeFirstAsWrittenThenTheDrawnOnesWithinTheRange) {
  const SetDescription set =
      Read("n=8 tipos=monte,pertence,conte,escolha faixa=0-10 tarefas=monte.2.7.3.9,pertence.4.11");
  // Many seeds, because the drawn tasks differ with the seed while the two written ones must hold
  // their places in all of them.
  for (std::uint64_t seed = 0; seed < 200; ++seed) {
    const std::vector<Task> tasks = GenerateTasks(set, seed);
    // Must stop the test on a wrong size, since tasks[0] and tasks[1] are indexed right after.
    ASSERT_EQ(tasks.size(), 8U);
    EXPECT_EQ(tasks[0].kind, K::Build);
    EXPECT_EQ(tasks[0].target, (Intervals{2, 7, 3, 9}));
    EXPECT_EQ(tasks[1].kind, K::Member);
    EXPECT_EQ(tasks[1].point, (std::array<int, 2>{4, 11}));
    for (std::size_t i = 0; i < tasks.size(); ++i) {
      const Task& t = tasks[i];
      EXPECT_TRUE(CheckAnswer(t, RightAnswer(t)).right) << seed << " " << i;
      // The first two tasks are the written ones, which the range doesn't bind: pertence.4.11 has
      // an 11 although faixa ends at 10. Choose tasks also skip the range check, but only after
      // their right answer has been checked.
      if (i < 2 || t.kind == K::Choose) continue;
      const Intervals& r = t.target;
      for (const int v : {r.A1, r.A2, r.B1, r.B2}) EXPECT_TRUE(v >= 0 && v <= 10) << seed << " " << i;
      if (t.kind == K::Member) {
        for (const int v : t.point) EXPECT_TRUE(v >= 0 && v <= 10) << seed << " " << i;
      }
    }
  }
  // The narrowest range each kind takes still gives tasks that can be answered.
  for (const char* text : {"n=20 tipos=monte,descubra,pertence faixa=3-5,7-9", "n=20 tipos=conte faixa=4-5",
                           "n=20 tipos=escolha faixa=0-3"}) {
    for (std::uint64_t seed = 0; seed < 50; ++seed) {
      for (const Task& t : GenerateTasks(Read(text), seed)) EXPECT_TRUE(CheckAnswer(t, RightAnswer(t)).right) << text;
    }
  }
}

TEST(SetShape, KindsCountedAndTheOrderOfEachPupil) {
  const SetDescription counted = Read("tipos=monte:3,conte:1,escolha:2");
  // operator[] starts a kind at zero and kinds that never occur get no entry, so comparing the
  // whole map also proves that no uncounted kind was drawn.
  std::map<K, int> kinds;
  for (const Task& t : GenerateTasks(counted, 5)) ++kinds[t.kind];
  EXPECT_EQ(kinds, (std::map<K, int>{{K::Build, 3}, {K::Count, 1}, {K::Choose, 2}}));

  // A shuffled set holds the same tasks in an order of the pupil's draw: the same for the same
  // draw, another for another.
  const std::vector<Task> written = GenerateTasks(Read("n=10 tarefas=escolha.4,escolha.6,escolha.8"), 9);
  // Puts a copy of the tasks in a fixed order by kind, target, point and pairs, so two lists
  // holding the same tasks compare equal whatever order they came in.
  const auto sorted = [](std::vector<Task> tasks) {
    std::sort(tasks.begin(), tasks.end(), [](const Task& a, const Task& b) {
      return std::tie(a.kind, a.target.A1, a.target.A2, a.target.B1, a.target.B2, a.point, a.pairs) <
             std::tie(b.kind, b.target.A1, b.target.A2, b.target.B1, b.target.B2, b.point, b.pairs);
    });
    return tasks;
  };
  // Collects the distinct orders seen. The seed stays 9 throughout and only vez changes, so any
  // difference comes from vez alone.
  std::vector<std::vector<Task>> orders;
  for (int turn = 0; turn < 8; ++turn) {
    const std::string text = "n=10 tarefas=escolha.4,escolha.6,escolha.8 ordem=sorteada vez=" + std::to_string(turn);
    const std::vector<Task> tasks = GenerateTasks(Read(text), 9);
    EXPECT_EQ(sorted(tasks), sorted(written));
    EXPECT_EQ(GenerateTasks(Read(text), 9), tasks);
    if (std::find(orders.begin(), orders.end(), tasks) == orders.end()) orders.push_back(tasks);
  }
  // Eight turns must give at least seven different orders; one chance repeat is tolerated.
  EXPECT_GE(orders.size(), 7U);
}

TEST(SetShape, WrongTasksComeBackOnceAndTheProgressHoldsThem) {
  const SetDescription set = Read("n=3 tipos=conte repetir=sim");
  const std::vector<Task> tasks = GenerateTasks(set, 5);
  // A record of task `t`: its right answer, or one pair more when wrong.
  const auto done = [](const Task& t, Outcome o, int tries) {
    // Adding one to the count makes the answer wrong only for tasks answered by a count, which is
    // why the sets in this test use tipos=conte alone.
    Answer a = RightAnswer(t);
    if (o == Outcome::Wrong) a.count += 1;
    return TaskRecord{t.kind, a, tries, o, 10};
  };
  const TaskRecord wrong0 = done(tasks[0], Outcome::Wrong, 2), right1 = done(tasks[1], Outcome::First, 1);
  const TaskRecord wrong2 = done(tasks[2], Outcome::Wrong, 2);
  EXPECT_TRUE(TasksAgain(set, tasks, {wrong0, right1}).empty());  // the first pass is not over
  // With all three tasks done, the two wrong ones come back in their original order and the right
  // one is left out.
  const std::vector<Task> again = TasksAgain(set, tasks, {wrong0, right1, wrong2});
  ASSERT_EQ(again.size(), 2U);
  EXPECT_EQ(again[0], tasks[0]);
  EXPECT_EQ(again[1], tasks[2]);
  // The same records give nothing to ask again when the set lacks repetir=sim.
  EXPECT_TRUE(TasksAgain(Read("n=3 tipos=conte"), tasks, {wrong0, right1, wrong2}).empty());

  // A progress text may hold the tasks asked again, and no more.
  const TaskRecord again0 = done(tasks[0], Outcome::First, 1), again2 = done(tasks[2], Outcome::First, 1);
  EXPECT_EQ(Read(ProgressText(set, 5, {wrong0, right1, wrong2, again0})).done.size(), 4U);
  // Three first answers plus two repeats make five records at most, so the sixth is refused.
  EXPECT_EQ(Refused(ProgressText(set, 5, {wrong0, right1, wrong2, again0, again2, again2})).fault, SetFault::BadDone);

  // Without hints a wrong answer is the only one: one try, and never right after a hint.
  const SetDescription noHints = Read("n=2 tipos=conte dicas=nao");
  EXPECT_EQ(Read(ProgressText(noHints, 5, {done(tasks[0], Outcome::Wrong, 1)})).done.size(), 1U);
  EXPECT_EQ(Refused(ProgressText(noHints, 5, {wrong0})).fault, SetFault::BadDone);
  EXPECT_EQ(Refused(ProgressText(noHints, 5, {done(tasks[0], Outcome::AfterHint, 2)})).fault, SetFault::BadDone);
  // The opposite case: with hints on, a wrong outcome after a single try is refused, because the
  // pupil would still have had the try after the hint.
  EXPECT_EQ(Refused(ProgressText(Read("n=2 tipos=conte"), 5, {done(tasks[0], Outcome::Wrong, 1)})).fault,
            SetFault::BadDone);
}

}  // namespace
}  // namespace vortana::desafios
