// The main flow of the program: start-up, the title, the activity screen with its runs, and
// the exit prompt, one screen state after the other.
#include "shell/program.hpp"

#include "activity/field_highlight.hpp"
#include "activity/panel_layout.hpp"
#include "activity/plane.hpp"
#include "activity/product_run.hpp"
#include "gfx/keys.hpp"
#include "shell/arrow_keys.hpp"
#include "shell/exercise_flow.hpp"
#include "shell/maker_mark.hpp"
#include "shell/screens.hpp"

namespace vortana::shell {
namespace {

using gfx::keycode::kEnter;
using gfx::keycode::kEsc;
using gfx::keycode::kSpace;

void StartUp(Program& p) {
  // The screen mode is the backend's 640 x 350, 16-colour screen; foreground and background
  // are black, so clearing paints it black.
  p.g.SeedRandomFromClock();
  p.g.ClearScreen();
  for (int i = 1; i <= 15; ++i) p.colours.ColorMap[static_cast<std::size_t>(i)] = i;
}

void ActivitySetUp(Program& p) {
  activity::ActivityState& a = p.activity;
  p.g.ClearScreen();
  a.SelectedField = activity::Field::A1;
  a.ColorChoice = p.start.Colour;
  a.A1 = p.start.A1;
  a.A2 = p.start.A2;
  a.B1 = p.start.B1;
  a.B2 = p.start.B2;
  activity::DrawActivityScreen(p.g, a);
  DrawMakerMark(p.g);
  activity::HighlightField(p.g, a);
  a.ChooserY = activity::panel::ChooserY(a.ColorChoice);
  DrawChooserFrame(p.g, a, ChooserStyle::Highlighted);
  a.PointColor = a.ColorChoice;
  BindArrowKeys(p);
}

void ActivityPolling(Program& p) {
  p.keys.KeyCode = 0;
  while (p.keys.KeyCode != kSpace && p.keys.KeyCode != kEsc) {
    ArrowTrapsOn(p.g);
    p.g.PollInto(p.keys);
  }
  ArrowTrapsOff(p.g);
}

void ActivityRun(Program& p) {
  activity::RunProductUntilEnter(p.g, p.activity, p.keys);
  activity::ClearRun(p.g, p.activity);
  activity::DrawActivityScreen(p.g, p.activity);
  activity::HighlightField(p.g, p.activity);
}

void ExitPrompt(Program& p) {
  p.g.ClearScreen();
  DrawExitScreen(p.g);
  p.keys.KeyCode = 0;
  while (p.keys.KeyCode != kEnter && p.keys.KeyCode != kEsc) p.g.PollInto(p.keys);
}

// ENTER on the title or the exit screen: a fresh activity screen, or the set of exercises where
// it stood (a finished set gives way to the next one).
ScreenState AfterTitleOrExit(Program& p) {
  if (!p.desafios) return ScreenState::ActivitySetUp;
  BeginExercises(p, p.exercise && p.exercise->phase == activity::ExercisePhase::Result);
  return ScreenState::ExerciseScreen;
}

}  // namespace

std::string_view NameOf(ScreenState s) {
  switch (s) {
    case ScreenState::StartUp: return "StartUp";
    case ScreenState::Title: return "Title";
    case ScreenState::ActivitySetUp: return "ActivitySetUp";
    case ScreenState::ActivityPolling: return "ActivityPolling";
    case ScreenState::ActivityRun: return "ActivityRun";
    case ScreenState::ExitPrompt: return "ExitPrompt";
    case ScreenState::Finished: return "Finished";
    case ScreenState::ExerciseScreen: return "ExerciseScreen";
    case ScreenState::ExerciseAnswer: return "ExerciseAnswer";
    case ScreenState::ExerciseRun: return "ExerciseRun";
    case ScreenState::ExerciseVerdict: return "ExerciseVerdict";
    case ScreenState::ExerciseResults: return "ExerciseResults";
  }
  return "?";
}

void RunProgram(Program& p) {
  p.State = ScreenState::StartUp;
  while (p.State != ScreenState::Finished) {
    switch (p.State) {
      case ScreenState::StartUp:
        StartUp(p);
        p.State = ScreenState::Title;
        break;
      case ScreenState::Title:
        DrawTitleScreen(p.g, p.colours);
        titlecurve::AnimateTitleCurve(p.g, p.curve, p.keys);
        p.State = p.keys.KeyCode == kEsc ? ScreenState::Finished : AfterTitleOrExit(p);
        break;
      case ScreenState::ActivitySetUp:
        ActivitySetUp(p);
        p.State = ScreenState::ActivityPolling;
        break;
      case ScreenState::ActivityPolling:
        ActivityPolling(p);
        p.State = p.keys.KeyCode == kSpace ? ScreenState::ActivityRun : ScreenState::ExitPrompt;
        break;
      case ScreenState::ActivityRun:
        ActivityRun(p);
        p.State = p.keys.KeyCode == kEsc ? ScreenState::ExitPrompt : ScreenState::ActivityPolling;
        break;
      case ScreenState::ExitPrompt:
        ExitPrompt(p);
        p.State = p.keys.KeyCode == kEnter ? AfterTitleOrExit(p) : ScreenState::Finished;
        break;
      case ScreenState::Finished:
        break;
      case ScreenState::ExerciseScreen:
        p.State = ShowExercise(p);
        break;
      case ScreenState::ExerciseAnswer:
        p.State = AnswerExercise(p);
        break;
      case ScreenState::ExerciseRun:
        p.State = RunExercise(p);
        break;
      case ScreenState::ExerciseVerdict:
        p.State = AwaitNextTask(p);
        break;
      case ScreenState::ExerciseResults:
        p.State = AwaitNewSet(p);
        break;
    }
  }
}

}  // namespace vortana::shell
