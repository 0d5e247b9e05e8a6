// Printed sheets: the traced plane is the screen's drawing, the typical mistakes are wrong and
// earn the program's hints, and the sheets of a class come out per pupil or all alike.
#include <gtest/gtest.h>

#include <string>

#include "activity/plane.hpp"
#include "desafios/exercise_screen.hpp"
#include "gfx/headless/headless_platform.hpp"
#include "paper/sheet.hpp"
#include "turma/class_report.hpp"

namespace vortana::paper {
namespace {

using desafios::ExerciseKind;
using desafios::Task;

// The marks drawn again, one by one, on a screen of their own.
gfx::Framebuffer Replayed(const std::vector<gfx::TracedMark>& marks) {
  // A platform and screen of its own, so that nothing but the marks can contribute pixels. Marks
  // are drawn in the order they were traced, because a later one may cover an earlier one.
  gfx::HeadlessPlatform platform{{}};
  gfx::Graphics g{platform};
  for (const gfx::TracedMark& m : marks) {
    switch (m.shape) {
      case gfx::TracedMark::Shape::Line:
        g.DrawLine(static_cast<float>(m.x1), static_cast<float>(m.y1), static_cast<float>(m.x2),
                   static_cast<float>(m.y2), m.colour);
        break;
      case gfx::TracedMark::Shape::Pixel:
        g.PlotPoint(static_cast<float>(m.x1), static_cast<float>(m.y1), m.colour);
        break;
      case gfx::TracedMark::Shape::Box:
        // FillBox takes whole pixels, so the coordinates are cut to int here, while lines and
        // points go through as float.
        g.FillBox(static_cast<int>(m.x1), static_cast<int>(m.y1), static_cast<int>(m.x2), static_cast<int>(m.y2),
                  m.colour);
        break;
    }
  }
  // Returned by value, since g and its platform end with this function.
  return g.Screen();
}

// Draws each task's plane once directly and once by replaying its traced marks, then compares all
// pixels. The sheet's picture is made from those marks, so equal pixels tie the paper to the
// screen.
TEST(Sheet, TheTracedPlaneIsTheScreensDrawingMarkForMark) {
  const Task tasks[] = {
      {ExerciseKind::Find, {3, 9, 2, 7}, {}, 0},
      {ExerciseKind::Member, {2, 8, 3, 9}, {4, 0}, 0},  // a pair on the x axis
      {ExerciseKind::Count, {6, 12, 3, 4}, {}, 0},
  };
  for (const Task& t : tasks) {
    gfx::HeadlessPlatform platform{{}};
    gfx::Graphics g{platform};
    activity::DrawPlaneAxes(g);
    // A Find task shows its region and a Member task its pair; a Count task gets the bare axes. A
    // Member task's region isn't drawn, so PlaneMarks must leave it out as well.
    if (t.kind == ExerciseKind::Find) desafios::DrawRegion(g, t.target);
    if (t.kind == ExerciseKind::Member) desafios::DrawPairMark(g, t.point);
    const std::vector<gfx::TracedMark> marks = PlaneMarks(t);
    ASSERT_FALSE(marks.empty());
    EXPECT_EQ(Replayed(marks).Pixels(), g.Screen().Pixels()) << desafios::PortugueseName(t.kind);
  }
}

TEST(Sheet, APictureOfLinesCroppedToThePlane) {
  const std::string svg = PlaneSvg(PlaneMarks({ExerciseKind::Member, {2, 8, 3, 9}, {4, 11}, 0}));
  // rfind with position 0 can match at the very start only, so this tests a prefix without
  // searching the whole text.
  EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"", 0), 0U);
  EXPECT_NE(svg.find("stroke-linecap=\"square\""), std::string::npos);
  EXPECT_NE(svg.find("#aa0000"), std::string::npos) << "the pair's red centre";
  EXPECT_EQ(svg.find("#ffffff"), std::string::npos) << "white is the paper";
  EXPECT_EQ(svg.find("#aaaaaa"), std::string::npos) << "no ground";
}

TEST(Sheet, AFloodFillCannotBeTraced) {
  gfx::HeadlessPlatform platform{{}};
  gfx::Graphics g{platform};
  std::vector<gfx::TracedMark> marks;
  g.TraceInto(&marks);
  // A trace holds lines, pixels and boxes, the shapes Replayed handles. The area of a flood fill
  // depends on what is already on the screen, so it has no such mark and must throw instead of
  // being dropped silently.
  EXPECT_THROW(g.Draw("p 7,15"), std::logic_error);
}

TEST(Sheet, EveryTypicalMistakeIsWrongAndEarnsAHint) {
  const Task tasks[] = {
      {ExerciseKind::Build, {2, 7, 3, 9}, {}, 0},
      {ExerciseKind::Find, {0, 26, 0, 18}, {}, 0},
      {ExerciseKind::Member, {2, 8, 3, 9}, {4, 11}, 0},
      {ExerciseKind::Count, {6, 12, 3, 4}, {}, 0},
      {ExerciseKind::Choose, {}, {}, 20},
  };
  // Each mistake's answer goes through CheckAnswer, the same judge used for the right answers
  // below, so a "mistake" that happens to be correct for a task is caught.
  for (const Task& t : tasks) {
    const std::vector<Mistake> mistakes = TypicalMistakes(t);
    EXPECT_FALSE(mistakes.empty()) << desafios::PortugueseName(t.kind);
    for (const Mistake& m : mistakes) {
      EXPECT_FALSE(desafios::CheckAnswer(t, m.answer).right) << m.what;
      EXPECT_FALSE(m.hint.empty()) << m.what;
      // In the small font these lower case letters are codes for accented letters and signs, such
      // as c for the cedilla; printed as ordinary text they would come out as the bare letter.
      EXPECT_EQ(m.hint.find_first_of("abceimnoup"), std::string::npos) << "plain words, no code letters: " << m.hint;
    }
  }
  // The panel's whole range has no room to move the ends out: that mistake is left out.
  for (const Mistake& m : TypicalMistakes(tasks[1])) EXPECT_NE(m.what, "Afastou os extremos um passo");
}

TEST(Sheet, EachPupilHisVariantOrAllTheSame) {
  const std::string alike = SheetsJson("n=3 tipos=pertence seed=40", 2, false);
  // The last argument chooses a variant per pupil: pupil 2 then gets seed 40 + 1 = 41 instead of
  // the common 40. The set line carries the new seed too, so that it describes that pupil's own
  // tasks.
  const std::string apart = SheetsJson("n=3 tipos=pertence seed=40", 2, true);
  EXPECT_NE(alike.find("\"number\": 2, \"seed\": 40,"), std::string::npos) << alike.substr(0, 200);
  EXPECT_NE(apart.find("\"number\": 2, \"seed\": 41,"), std::string::npos);
  EXPECT_NE(apart.find("\"set\": \"n=3 tipos=pertence seed=41\""), std::string::npos);
  struct Refusal {
    const char* set;
    int pupils;
    const char* says;
  };
  // A set without a seed, a set with no tasks, and the pupil counts just outside the allowed range
  // of 1 to 60. Each refusal must come back as JSON with a message, not as an exception.
  const Refusal refusals[] = {
      {"n=3", 5, "semente"},
      {"n=0 seed=1", 5, "n=0"},
      {"seed=1", 0, "de 1 a 60"},
      {"seed=1", 61, "de 1 a 60"},
  };
  for (const Refusal& r : refusals) {
    const std::string json = SheetsJson(r.set, r.pupils, false);
    EXPECT_EQ(json.rfind("{\"ok\": false, \"message\": ", 0), 0U) << r.set;
    EXPECT_NE(json.find(r.says), std::string::npos) << json;
  }
}

// The key's answer of every task of thirty variants is the one the program takes as right.
TEST(Sheet, TheKeysAnswersAreJudgedRight) {
  const auto parsed = desafios::ParseSet("n=10 seed=4242");
  // ParseSet returns a variant; std::get throws if it holds something other than a set, which
  // fails the test at once.
  const desafios::SetDescription set = std::get<desafios::SetDescription>(parsed);
  for (int number = 1; number <= 30; ++number) {
    for (const Task& t : desafios::GenerateTasks(set, VariantSeed(4242, number, true))) {
      // RightAnswer and CheckAnswer must agree with each other; the thirty seeds vary the tasks
      // they are compared on.
      EXPECT_TRUE(desafios::CheckAnswer(t, desafios::RightAnswer(t)).right) << desafios::PortugueseName(t.kind);
    }
  }
}

// The code a sheet's marks make is read by the class like a screen's, each answer judged again.
TEST(PaperMarks, MakeACodeTheClassReadsLikeAScreens) {
  const std::string set = "n=4 tipos=monte,pertence seed=77";
  const auto parsed = desafios::ParseSet(set);
  const std::vector<Task> tasks = desafios::GenerateTasks(std::get<desafios::SetDescription>(parsed), 77);
  // A wrong answer for each task as a pupil would write it.
  std::vector<std::string> wrong;
  for (const Task& t : tasks) {
    // front() needs at least one mistake per task, which TypicalMistakes must supply for both
    // kinds in this set.
    const desafios::Answer a = TypicalMistakes(t).front().answer;
    // A Member answer is written as yes or no, another one as its four interval ends in the order
    // A1;A2;B1;B2, so the intervals 2 to 7 and 3 to 9 become "e:2;7;3;9".
    wrong.push_back(t.kind == ExerciseKind::Member
                        ? (a.member ? "e:sim" : "e:não")
                        : "e:" + std::to_string(a.intervals.A1) + ";" + std::to_string(a.intervals.A2) + ";" +
                              std::to_string(a.intervals.B1) + ";" + std::to_string(a.intervals.B2));
  }
  // One mark per task in order: right at once, right after the hint, and two wrong answers written
  // out. That gives the score of 1, 1 and 2 expected below.
  const std::string marks = "c d " + wrong[2] + " " + wrong[3];
  const std::string made = PaperCodeJson(set, marks, "Ana Luíza");
  ASSERT_EQ(made.rfind("{\"ok\": true, \"code\": \"", 0), 0U) << made;
  // Cuts the code out of the JSON: the prefix checked above is 22 characters long and the closing
  // quote and brace are 2 more, hence size - 24. The ASSERT before it must stay, or a refusal
  // would be cut up as if it were a code.
  const std::string code = made.substr(22, made.size() - 24);
  const std::string read = turma::ReadCodeJson(code);
  EXPECT_NE(read.find("\"ok\": true"), std::string::npos) << read << " from " << code;
  EXPECT_NE(read.find("\"name\": \"Ana Luíza\""), std::string::npos) << read;
  EXPECT_NE(read.find("\"score\": {\"first\": 1, \"after_hint\": 1, \"wrong\": 2}"), std::string::npos) << read;

  struct Refusal {
    const char* marks;
    const char* name;
    const char* says;
  };
  // One case per check: too few marks, an unknown mark, an answer that can't be read, and a name
  // too long for the code. The messages number the tasks from 1.
  const Refusal refusals[] = {
      {"c c c", "Ana", "marque as 4 tarefas"},
      {"c c c x", "Ana", "tarefa 4: marque certa"},
      {"e:talvez c c c", "Ana", "tarefa 1: a resposta"},
      {"c c c c", "Um nome longo demais para o código", "o nome não cabe"},
  };
  for (const Refusal& r : refusals) {
    const std::string json = PaperCodeJson(set, r.marks, r.name);
    EXPECT_EQ(json.rfind("{\"ok\": false", 0), 0U) << r.marks;
    EXPECT_NE(json.find(r.says), std::string::npos) << json << " for " << r.marks;
  }
}

}  // namespace
}  // namespace vortana::paper
