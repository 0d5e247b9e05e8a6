/*
 * Runs the program as a chain of screens, one per pass of the loop in RunProgram, until the state
 * is Finished. A screen that waits for the user leaves its last key in p.keys.KeyCode, and the
 * loop picks the next state from that code. The values in p.activity last from polling through a
 * run and back; they return to p.start when the activity screen is set up again.
 */
#include <array>

#include "activity/field_highlight.hpp"
#include "activity/plane.hpp"
#include "activity/product_run.hpp"
#include "shell/arrow_keys.hpp"
#include "shell/program.hpp"
#include "shell/screens.hpp"

namespace vortana::shell {
namespace {

constexpr std::array<int, 4> kTrapOrder{gfx::trap::kLeft, gfx::trap::kRight, gfx::trap::kUp, gfx::trap::kDown};

void StartUp(Program& p) {
  // The screen mode is the backend's 640 x 350, 16-colour screen; foreground and background
  // are black, so clearing paints it black.
  p.g.SeedRandomFromClock();
  p.g.ClearScreen();
  // Each colour from 1 to 15 maps to itself; entry 0 is left as it was.
  for (int i = 1; i <= 15; ++i) p.text.ColorMap[static_cast<std::size_t>(i)] = static_cast<float>(i);
}

void ActivitySetUp(Program& p) {
  activity::ActivityState& a = p.activity;
  p.g.ClearScreen();
  a.SelectedField = 1;
  a.ColorChoice = static_cast<float>(p.start.Colour);
  a.A1 = static_cast<float>(p.start.A1);
  a.A2 = static_cast<float>(p.start.A2);
  a.B1 = static_cast<float>(p.start.B1);
  a.B2 = static_cast<float>(p.start.B2);
  activity::DrawPlane(p.g, p.text, a);
  DrawMakerMark(p.g);
  activity::HighlightField(p.g, p.text, a);
  // Higher colours sit further up, 20 pixels apart: colour 1 gives y 310, colour 15 gives 30.
  a.ChooserY = 310 - 20 * (a.ColorChoice - 1);
  DrawChooserFrame(p.g, a, ChooserStyle::Highlighted);
  a.PointColor = a.ColorChoice;
  // The handlers hold p by reference, so p must outlive these bindings.
  p.g.BindKeyTrap(gfx::trap::kLeft, [&p] { OnLeftKey(p); });
  p.g.BindKeyTrap(gfx::trap::kRight, [&p] { OnRightKey(p); });
  p.g.BindKeyTrap(gfx::trap::kUp, [&p] { OnUpKey(p); });
  p.g.BindKeyTrap(gfx::trap::kDown, [&p] { OnDownKey(p); });
}

void ActivityPolling(Program& p) {
  // Drops the previous screen's key, so that an old 32 or 27 cannot end the loop before its first
  // poll.
  p.keys.KeyCode = 0;
  while (p.keys.KeyCode != 32 && p.keys.KeyCode != 27) {
    // Repeated on each pass because an arrow handler leaves all four traps off.
    for (const int n : kTrapOrder) p.g.KeyTrapOn(n);
    p.g.PollInto(p.keys);
  }
  for (const int n : kTrapOrder) p.g.KeyTrapOff(n);
}

void ActivityRun(Program& p) {
  activity::ShowProduct(p.g, p.text, p.activity, p.keys);
  activity::ClearRun(p.g, p.activity);
  activity::DrawPlane(p.g, p.text, p.activity);
  activity::HighlightField(p.g, p.text, p.activity);
}

void ExitPrompt(Program& p) {
  p.g.ClearScreen();
  DrawExitScreen(p.g, p.text);
  // The ESC that leads here is still in KeyCode; without this reset it would count as the answer
  // and end the program.
  p.keys.KeyCode = 0;
  while (p.keys.KeyCode != 13 && p.keys.KeyCode != 27) p.g.PollInto(p.keys);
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
        DrawTitleScreen(p.g, p.text);
        titlecurve::AnimateTitleCurve(p.g, p.curve, p.keys);
        p.State = p.keys.KeyCode == 27 ? ScreenState::Finished : ScreenState::ActivitySetUp;
        break;
      case ScreenState::ActivitySetUp:
        ActivitySetUp(p);
        p.State = ScreenState::ActivityPolling;
        break;
      case ScreenState::ActivityPolling:
        ActivityPolling(p);
        // Polling stops on 32 or 27 alone, so a code other than 32 is ESC.
        p.State = p.keys.KeyCode == 32 ? ScreenState::ActivityRun : ScreenState::ExitPrompt;
        break;
      case ScreenState::ActivityRun:
        ActivityRun(p);
        p.State = p.keys.KeyCode == 27 ? ScreenState::ExitPrompt : ScreenState::ActivityPolling;
        break;
      case ScreenState::ExitPrompt:
        ExitPrompt(p);
        // ENTER passes through set-up, so edited end points and colour are lost.
        p.State = p.keys.KeyCode == 13 ? ScreenState::ActivitySetUp : ScreenState::Finished;
        break;
      case ScreenState::Finished:
        break;
    }
  }
}

}  // namespace vortana::shell
