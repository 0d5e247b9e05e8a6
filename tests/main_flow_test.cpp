// The main flow: which screen each key script ends on, and what the program keeps.
#include <gtest/gtest.h>

#include "gfx/headless/headless_platform.hpp"
#include "shell/program.hpp"
#include "tests/support/screen_scan.hpp"

namespace vortana::shell {
namespace {

using testing_support::ProgramRun;

TEST(MainFlow, EachScriptEndsOnItsScreen) {
  struct Case {
    const char* keys;
    ScreenState state;
  };
  const Case cases[] = {
      {"", ScreenState::Title},
      {"esc", ScreenState::Finished},
      {"a up f1 idle:3 esc", ScreenState::Finished},  // other keys on the title are read and ignored
      {"enter", ScreenState::ActivityPolling},
      {"enter enter", ScreenState::ActivityPolling},  // ENTER does nothing on the activity screen
      {"enter space", ScreenState::ActivityRun},
      {"enter space esc space", ScreenState::ActivityRun},  // only ENTER ends a run
      {"enter space enter", ScreenState::ActivityPolling},
      {"enter esc", ScreenState::ExitPrompt},
      {"enter esc up space", ScreenState::ExitPrompt},
      {"enter esc enter", ScreenState::ActivityPolling},
      {"enter esc esc", ScreenState::Finished},
      {"enter space enter esc enter", ScreenState::ActivityPolling},
  };
  for (const Case& c : cases) {
    ProgramRun run(c.keys);
    EXPECT_EQ(NameOf(run.p.State), NameOf(c.state)) << '"' << c.keys << '"';
  }
}

TEST(MainFlow, StartUpFillsTheColourMapAndTheActivityStartValues) {
  ProgramRun run("enter");
  for (int i = 0; i < 16; ++i) {
    // The title letters remap entries 1 and 2 once they are drawn; every other entry is i.
    if (i == 1 || i == 2) continue;
    EXPECT_EQ(run.p.colours.ColorMap[static_cast<std::size_t>(i)], i);
  }
  const activity::ActivityState& a = run.p.activity;
  EXPECT_EQ(a.A1, 1);
  EXPECT_EQ(a.A2, 5);
  EXPECT_EQ(a.B1, 1);
  EXPECT_EQ(a.B2, 5);
  EXPECT_EQ(a.SelectedField, activity::Field::A1);
  EXPECT_EQ(a.ColorChoice, 1);
  for (const gfx::KeyTrap t : gfx::kKeyTraps) {
    EXPECT_EQ(run.g.TrapStateOf(t), gfx::TrapState::On);  // the polling loop has switched them on
  }
}

TEST(MainFlow, TrapsAreOffOutsideThePollingLoopAndPendingArrowsAreDropped) {
  ProgramRun run("enter space up enter");
  // SPACE ended the loop with the traps on; switching them off dropped the pending up arrow,
  // so the run's first poll read ENTER: one poll each on the title, in the loop, in the run,
  // and the loop's poll that found the script used up.
  EXPECT_EQ(NameOf(run.p.State), "ActivityPolling");
  EXPECT_EQ(run.g.Polls(), 4);
  ProgramRun exitScreen("enter esc");
  for (const gfx::KeyTrap t : gfx::kKeyTraps) {
    EXPECT_EQ(exitScreen.g.TrapStateOf(t), gfx::TrapState::Off);
  }
}

TEST(MainFlow, TheDrawScaleIsFourBetweenScreens) {
  for (const char* keys : {"", "enter", "enter space", "enter space enter", "enter esc"}) {
    ProgramRun run(keys);
    EXPECT_EQ(run.g.DrawScale(), 4) << keys;
  }
}

}  // namespace
}  // namespace vortana::shell
