// A set of exercises on the activity screen: each task's screen, the answer given with the
// arrows and ENTER (SPACE shows the rain over the answer, to look at it; the ENTER that ends the
// rain judges nothing), the verdict with a hint after a first wrong answer and the right answer
// after a second, and the results screen.
#include "shell/exercise_flow.hpp"

#include <numeric>

#include "activity/field_highlight.hpp"
#include "desafios/exercise_screen.hpp"
#include "desafios/result_code.hpp"
#include "activity/panel_layout.hpp"
#include "activity/plane.hpp"
#include "activity/product_run.hpp"
#include "gfx/keys.hpp"
#include "words/screens.hpp"
#include "shell/arrow_keys.hpp"
#include "shell/maker_mark.hpp"
#include "shell/result_code_screen.hpp"

namespace vortana::shell {
namespace {

using desafios::ExerciseKind;
using desafios::ExercisePhase;
using desafios::ExerciseSession;

// Without a clock of its own (headless) the program's time is its polls, 2000 to the second.
constexpr long long kPollsPerMs = 2;

long long Now(const Program& p) { return ProgramMs(p); }

// The kinds whose answer is a pair of intervals set on the panel and checked through a rain.
bool AnswersOnPanel(ExerciseKind k) { return desafios::AnswerFormOf(k) == desafios::AnswerForm::Intervals; }

// The panel at the start of a task: the usual start values for an answer to set, the given A
// and B when they are part of the statement.
void SetPanel(Program& p, const desafios::Task& t) {
  activity::ActivityState& a = p.activity;
  const bool given = !AnswersOnPanel(t.kind);
  a.A1 = given ? t.target.A1 : p.start.A1;
  a.A2 = given ? t.target.A2 : p.start.A2;
  a.B1 = given ? t.target.B1 : p.start.B1;
  a.B2 = given ? t.target.B2 : p.start.B2;
  a.SelectedField = activity::Field::A1;
  a.ColorChoice = p.start.Colour;
}

void BeginTask(Program& p, ExerciseSession& s) {
  s.phase = ExercisePhase::Task;
  s.tries = 0;
  s.hint = desafios::Hint::None;
  s.given = {};
  s.firstGiven.reset();
  s.count.reset();
  s.countNotice = false;
  s.taskStartMs = Now(p);
  if (s.number < s.tasks.size()) SetPanel(p, s.Current());
  // The ear starts on the pair asked about.
  if (s.number < s.tasks.size() && s.Current().kind == ExerciseKind::Member) {
    p.ear.x = s.Current().point[0];
    p.ear.y = s.Current().point[1];
  }
}

// The set is over: the results follow.
void EndSet(Program& p, ExerciseSession& s) {
  s.phase = ExercisePhase::Result;
  s.setMs = ElapsedMs(s, Now(p));
}

// Takes the pupil's answer: right ends the task; a first wrong answer gives a hint and keeps
// the task open (in a set with hints); a second, or a first without hints, shows the right
// answer. A yes/no task has no second try, which could only be the other answer: a wrong answer
// ends it, with the reason why in a set with hints.
void Judge(Program& p, ExerciseSession& s, const desafios::Answer& answer) {
  ++s.tries;
  s.given = answer;
  const desafios::Check check = desafios::CheckAnswer(s.Current(), answer);
  desafios::Outcome outcome = desafios::Outcome::First;
  if (check.right) {
    s.phase = ExercisePhase::Right;
    outcome = s.tries == 1 ? desafios::Outcome::First : desafios::Outcome::AfterHint;
  } else if (s.tries == 1 && s.set.hints && desafios::AnswerFormOf(s.Current().kind) != desafios::AnswerForm::YesNo) {
    s.phase = ExercisePhase::Hint;
    s.hint = check.hint;
    s.firstGiven = answer;
    s.answeredMs = Now(p) - s.taskStartMs;
    return;
  } else {
    if (s.tries == 1 && s.set.hints) s.hint = check.hint;
    s.phase = ExercisePhase::Answer;
    outcome = desafios::Outcome::Wrong;
  }
  s.records.push_back({s.Current().kind, answer, s.tries, outcome, Now(p) - s.taskStartMs});
  s.firstAnswers.push_back(s.firstGiven);
}

// The answer the panel holds now.
desafios::Answer PanelAnswer(const Program& p) {
  const activity::StartValues v = activity::PanelValues(p.activity);
  return desafios::Answer{{v.A1, v.A2, v.B1, v.B2}, false, 0};
}

desafios::TaskLines TaskLinesOf(const ExerciseSession& s) {
  desafios::TaskLines lines = desafios::LinesOf(s.Current(), static_cast<int>(s.number),
                                                static_cast<int>(s.tasks.size()), s.phase, s.hint, s.given);
  if (s.countNotice) lines.verdict = words::screens::kNoCountYet;
  return lines;
}

void DrawTaskScreen(Program& p, const ExerciseSession& s) {
  const desafios::Task& t = s.Current();
  activity::ActivityState& a = p.activity;
  const bool open = s.phase == ExercisePhase::Task || s.phase == ExercisePhase::Hint;
  // After a second wrong answer the panel shows the right one.
  if (s.phase == ExercisePhase::Answer && AnswersOnPanel(t.kind)) {
    const desafios::Intervals right = desafios::RightAnswer(t).intervals;
    a.A1 = right.A1;
    a.A2 = right.A2;
    a.B1 = right.B1;
    a.B2 = right.B2;
  }
  p.g.ClearScreen();
  activity::DrawActivityScreen(p.g, a);
  DrawMakerMark(p.g);
  if (open && AnswersOnPanel(t.kind)) activity::HighlightField(p.g, a);
  DrawChooserFrame(p.g, a, ChooserStyle::Highlighted);
  if (desafios::AnswerFormOf(t.kind) == desafios::AnswerForm::Count) {
    desafios::DrawCountField(p.g, s.phase == ExercisePhase::Answer ? std::optional<int>(t.pairs) : s.count, open);
    // After a wrong count, the pairs to count are marked.
    if (s.hint != desafios::Hint::None) desafios::DrawWholePairs(p.g, t.target);
  }
  if (const std::optional<desafios::Intervals> region = desafios::RegionShown(s)) desafios::DrawRegion(p.g, *region);
  // A yes or no answers whether the pair asked about belongs: it is marked at all times.
  if (desafios::AnswerFormOf(t.kind) == desafios::AnswerForm::YesNo) desafios::DrawPairMark(p.g, t.point);
  desafios::DrawTaskBox(p.g, TaskLinesOf(s), s.phase);
}

// Polls until the answer of a member task (left: yes, right: no), or ESC.
ScreenState AnswerMember(Program& p, ExerciseSession& s) {
  while (true) {
    const std::optional<gfx::Key> key = ReadKey(p);
    if (!key) continue;
    if (*key == gfx::kEscKey) return ScreenState::ExitPrompt;
    if (*key == gfx::kLeftKey || *key == gfx::kRightKey) {
      FieldClick(p.g);
      Judge(p, s, desafios::Answer{{}, *key == gfx::kLeftKey, 0});
      return ScreenState::ExerciseScreen;
    }
  }
}

// Polls while the count changes with up and down, until SPACE answers or ESC leaves. The field
// starts empty: up shows 1 first, down 0, and SPACE before either is no answer but a notice.
ScreenState AnswerCount(Program& p, ExerciseSession& s) {
  while (true) {
    const std::optional<gfx::Key> key = ReadKey(p);
    if (!key) continue;
    if (*key == gfx::kEscKey) return ScreenState::ExitPrompt;
    if (*key == gfx::kSpaceKey) {
      if (!s.count) {
        s.countNotice = true;
        return ScreenState::ExerciseScreen;
      }
      Judge(p, s, desafios::Answer{{}, false, *s.count});
      return ScreenState::ExerciseScreen;
    }
    if (*key == gfx::kUpKey || *key == gfx::kDownKey) {
      ValueClick(p.g);
      const int step = *key == gfx::kUpKey ? 1 : -1;
      s.count = s.count ? std::clamp(*s.count + step, 0, desafios::kHighestCount) : std::max(step, 0);
      if (s.countNotice) {
        s.countNotice = false;
        return ScreenState::ExerciseScreen;
      }
      desafios::DrawCountField(p.g, s.count, true);
    }
  }
}

// Polls with the arrow keys editing the panel, as on the activity screen, until ENTER checks
// the answer, SPACE shows its rain or ESC leaves.
ScreenState AnswerOnPanel(Program& p, ExerciseSession& s) {
  const gfx::Key key = PollPanel(p, ScreenState::ExerciseAnswer);
  if (key == gfx::kEnterKey) Judge(p, s, PanelAnswer(p));
  return After(ScreenState::ExerciseAnswer, key);
}

}  // namespace

long long ProgramMs(const Program& p) { return p.clockMs ? p.clockMs() : p.g.Polls() / kPollsPerMs; }

void BeginExercises(Program& p, bool newSet) {
  BindArrowKeys(p);
  if (!p.exercise) {
    p.exercise = StartSession(*p.desafios, p.desafios->seed.value_or(0), Now(p));
    ExerciseSession& s = *p.exercise;
    if (s.phase == ExercisePhase::Hint) {
      // A task taken up where it was left: the panel shows the answer given, as it did then.
      SetPanel(p, s.Current());
      if (AnswersOnPanel(s.Current().kind)) static_cast<activity::EndPoints&>(p.activity) = s.given.intervals;
    } else if (s.phase != ExercisePhase::Result) {
      BeginTask(p, s);
    }
  } else if (newSet) {
    desafios::SetDescription next = p.exercise->set;
    next.done.clear();
    next.open.reset();
    next.seed = desafios::NextSeed(p.exercise->seed);
    p.exercise = StartSession(next, *next.seed, Now(p));
    BeginTask(p, *p.exercise);
  }
}

ScreenState ShowExercise(Program& p) {
  ExerciseSession& s = *p.exercise;
  if (s.phase == ExercisePhase::Result) {
    p.g.ClearScreen();
    // The pupil's name is asked for as the set ends, so the code is made as its screen is shown;
    // the screen shows the name the code carries.
    const std::string name = p.pupilName ? p.pupilName() : std::string();
    const bool carried = !desafios::CheckName(name);
    desafios::DrawResults(p.g, s.records, static_cast<int>(s.tasks.size()), s.seed, s.set.credit, carried ? name : "");
    s.resultCode = desafios::ResultCodeOf(s, name);
    DrawResultCode(p.g, p.qr, s.resultCode);
    DrawMakerMark(p.g);
    return ScreenState::ExerciseResults;
  }
  DrawTaskScreen(p, s);
  return s.phase == ExercisePhase::Task || s.phase == ExercisePhase::Hint ? ScreenState::ExerciseAnswer
                                                                          : ScreenState::ExerciseVerdict;
}

ScreenState AnswerExercise(Program& p) {
  ExerciseSession& s = *p.exercise;
  switch (desafios::AnswerFormOf(s.Current().kind)) {
    case desafios::AnswerForm::YesNo: return AnswerMember(p, s);
    case desafios::AnswerForm::Count: return AnswerCount(p, s);
    case desafios::AnswerForm::Intervals: return AnswerOnPanel(p, s);
  }
  return AnswerOnPanel(p, s);
}

ScreenState RunExercise(Program& p) {
  const ExerciseSession& s = *p.exercise;
  activity::ProductRain rain = activity::StartProductRun(p.g, p.activity);
  // The statement box stays over the guides and the rain, and its keys say what ENTER does now.
  desafios::TaskLines lines = TaskLinesOf(s);
  lines.keys = words::screens::kRainKeys;
  desafios::DrawTaskBox(p.g, lines, s.phase);
  rain.firstRow = words::screens::kTaskBoxBottom + 1;
  // An iteration that reads ENTER still drops its point, as in the activity's run.
  WaitForKey(p, ScreenState::ExerciseRun, Nothing, [&p, &rain] { activity::RainPoint(p.g, rain); });
  activity::ClearRun(p.g, p.activity);
  return After(ScreenState::ExerciseRun, gfx::kEnterKey);
}

ScreenState AwaitNextTask(Program& p) {
  const gfx::Key key = WaitForKey(p, ScreenState::ExerciseVerdict, Nothing, Nothing);
  if (key == gfx::kEnterKey) {
    ExerciseSession& s = *p.exercise;
    // At the end of the first pass a set that repeats its wrong tasks asks them again.
    if (s.number + 1 == s.tasks.size() && s.tasks.size() == static_cast<std::size_t>(s.set.n)) {
      const std::vector<desafios::Task> again = desafios::TasksAgain(s.set, s.tasks, s.records);
      s.tasks.insert(s.tasks.end(), again.begin(), again.end());
    }
    if (s.number + 1 >= s.tasks.size()) {
      EndSet(p, s);
    } else {
      ++s.number;
      BeginTask(p, s);
    }
  }
  return After(ScreenState::ExerciseVerdict, key);
}

ScreenState AwaitNewSet(Program& p) {
  const gfx::Key key = WaitForKey(p, ScreenState::ExerciseResults, Nothing, Nothing);
  if (key == gfx::kEnterKey) BeginExercises(p, true);
  return After(ScreenState::ExerciseResults, key);
}

}  // namespace vortana::shell
