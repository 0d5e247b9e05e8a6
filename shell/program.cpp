// The main flow of the program: start-up, the title, the activity screen with its runs, and
// the exit prompt, one screen state after the other as the flow's table leads.
#include "shell/program.hpp"

#include "activity/field_highlight.hpp"
#include "activity/panel_layout.hpp"
#include "activity/plane.hpp"
#include "activity/product_run.hpp"
#include "shell/arrow_keys.hpp"
#include "shell/exercise_flow.hpp"
#include "shell/maker_mark.hpp"
#include "shell/plane_ear.hpp"
#include "shell/screens.hpp"

namespace vortana::shell {
namespace {

constexpr bool InEnumOrder() {
  for (std::size_t i = 0; i < kScreens.size(); ++i) {
    if (static_cast<std::size_t>(kScreens[i].state) != i) return false;
  }
  return true;
}
static_assert(InEnumOrder(), "kScreens lists every state in the order of the enum");

void StartUp(Program& p) {
  // Foreground and background are black, so clearing paints the screen black.
  p.g.SeedRandomFromClock();
  p.g.ClearScreen();
  for (int i = 1; i <= 15; ++i) p.colours.ColorMap[static_cast<std::size_t>(i)] = i;
}

// What the title says of the set of exercises asked for, if one is.
std::optional<TitleSet> TitleSetOf(const Program& p) {
  if (!p.desafios) return std::nullopt;
  return TitleSet{p.desafios->n, static_cast<int>(p.desafios->done.size())};
}

void ActivitySetUp(Program& p) {
  activity::ActivityState& a = p.activity;
  p.g.ClearScreen();
  a.SelectedField = activity::Field::A1;
  a.ColorChoice = p.start.Colour;
  static_cast<activity::EndPoints&>(a) = p.start;
  activity::DrawActivityScreen(p.g, a);
  DrawMakerMark(p.g);
  activity::HighlightField(p.g, a);
  DrawChooserFrame(p.g, a, ChooserStyle::Highlighted);
  BindArrowKeys(p);
}

// The redraw after a run: the strip and the guides wiped, the plane and the panel drawn again.
void AfterRun(Program& p) {
  activity::ClearRun(p.g, p.activity);
  activity::DrawActivityScreen(p.g, p.activity);
  activity::HighlightField(p.g, p.activity);
}

// ENTER on the title or the exit screen: a fresh activity screen, or the set of exercises where
// it stood, its results too (a new set starts from the results screen's own key only).
ScreenState AfterTitleOrExit(Program& p) {
  if (!p.desafios) return ScreenState::ActivitySetUp;
  BeginExercises(p, false);
  return ScreenState::ExerciseScreen;
}

}  // namespace

std::optional<gfx::Key> ReadKey(Program& p) {
  const std::optional<gfx::Key> key = p.g.PollKey();
  if (key) {
    p.KeyCode = gfx::CharacterCode(*key);
    Listen(p, *key);
  }
  return key;
}

gfx::Key AnimateTitle(Program& p) {
  titlecurve::StartTitleCurve(p.curve);
  return WaitForKey(p, ScreenState::Title, Nothing, [&p] { titlecurve::DrawTitleFrame(p.g, p.curve); });
}

gfx::Key PollPanel(Program& p, ScreenState s) {
  const gfx::Key key = WaitForKey(
      p, s, [&p] { ArrowTrapsOn(p.g); }, Nothing);
  ArrowTrapsOff(p.g);
  return key;
}

gfx::Key PollActivity(Program& p) { return PollPanel(p, ScreenState::ActivityPolling); }

gfx::Key RunProduct(Program& p, ScreenState s) {
  const activity::ProductRain rain = activity::StartProductRun(p.g, p.activity);
  // An iteration that reads ENTER still drops its point.
  return WaitForKey(p, s, Nothing, [&p, &rain] { activity::RainPoint(p.g, rain); });
}

gfx::Key AwaitExitChoice(Program& p) {
  p.g.ClearScreen();
  DrawExitScreen(p.g);
  return WaitForKey(p, ScreenState::ExitPrompt, Nothing, Nothing);
}

void RunProgram(Program& p) {
  p.State = ScreenState::StartUp;
  while (p.State != ScreenState::Finished) {
    std::optional<gfx::Key> key;
    switch (p.State) {
      case ScreenState::StartUp: StartUp(p); break;
      case ScreenState::Title:
        DrawTitleScreen(p.g, p.colours, TitleSetOf(p));
        key = AnimateTitle(p);
        break;
      case ScreenState::ActivitySetUp: ActivitySetUp(p); break;
      case ScreenState::ActivityPolling: key = PollActivity(p); break;
      case ScreenState::ActivityRun:
        key = RunProduct(p);
        AfterRun(p);
        break;
      case ScreenState::ExitPrompt: key = AwaitExitChoice(p); break;
      case ScreenState::Finished: break;
      // The screens of a set say where they lead.
      case ScreenState::ExerciseScreen: p.State = ShowExercise(p); continue;
      case ScreenState::ExerciseAnswer: p.State = AnswerExercise(p); continue;
      case ScreenState::ExerciseRun: p.State = RunExercise(p); continue;
      case ScreenState::ExerciseVerdict: p.State = AwaitNextTask(p); continue;
      case ScreenState::ExerciseResults: p.State = AwaitNewSet(p); continue;
    }
    const ScreenState next = After(p.State, key);
    p.State = next == ScreenState::ActivitySetUp ? AfterTitleOrExit(p) : next;
  }
}

}  // namespace vortana::shell
