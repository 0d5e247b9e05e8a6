// The fuzzer's own parts: the byte decoding of key scripts, and the checking platform, which
// must pass a sound session and flag every kind of broken rule it claims to watch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/headless/headless_platform.hpp"
#include "shell/program.hpp"
#include "shell/run_until_stopped.hpp"
#include "tests/fuzz/checking_platform.hpp"
#include "tests/fuzz/key_bytes.hpp"

namespace vortana::fuzz {
namespace {

// Exercises the two halves of the key-script fuzzer. Show renders decoded steps as short text,
// such as "c13 x72 idle:4", so that DecodeKeyBytes can be compared with a literal. Watched puts a
// CheckingPlatform between a scripted HeadlessPlatform and the program; the tests then run a whole
// session or damage the program's state, which the next poll must answer with InvariantBroken.
std::string Show(const std::vector<gfx::ScriptStep>& steps) {
  std::string s;
  for (const gfx::ScriptStep& step : steps) {
    if (!s.empty()) s += ' ';
    if (step.idlePolls > 0) {
      s += "idle:" + std::to_string(step.idlePolls);
    } else {
      s += step.key.extended ? 'x' : 'c';
      s += std::to_string(step.key.code);
    }
  }
  return s;
}

TEST(KeyBytes, DecodeEveryOperation) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    const char* steps;
    std::size_t maxSteps = 20;
  };
  // The low five bits of a byte are its argument, and operand bytes come lowest first: 0x99 has
  // argument 25, reads 01 02 as 0x0201 = 513 and gives 514 polls. 0x98 reads one byte, 16, for 17
  // polls, and 0x97 reads none: 23 + 1 = 24.
  const Case cases[] = {
      {{0, 1, 2, 3, 4, 5, 6, 7, 0x21}, "c13 c27 c32 x72 x80 x75 x77 c13 c27"},
      {{6, 0x62}, "x77 x77 x77 x77"},                  // right, then 3 repeats
      {{0x7F, 0x00, 0x01}, "c13 c13 c13 c13 c13", 5},  // 32 + 256 repeats, cut at 5
      {{0x80, 0x97, 0x98, 0x10, 0x99, 0x01, 0x02}, "idle:1 idle:24 idle:17 idle:514"},
      {{0x9F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "idle:9223372036854775807"},
      {{0xA0, 200, 0xA5, 0}, "c200 c0"},
      {{0xC0, 72, 0xC1, 255}, "x72 x255"},
      {{0xE0, 0xE9, 0xEA}, "x59 x68 x71"},
      {{0xA3}, "c3"},  // a missing operand byte falls back to arg
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Show(DecodeKeyBytes(c.bytes, c.maxSteps)), c.steps) << "case " << (&c - cases);
  }
}

struct Watched {
  explicit Watched(const char* tokens)
      : headless(gfx::ParseKeyScript(tokens), 1), checker(headless, 1000000), g(checker), p(g) {
    g.FixSeed(5);
    checker.Attach(p);
  }
  void Run() {
    if (shell::RunUntilStopped(p)) checker.CheckFinished();
  }
  // Declaration order matters: each member is built on the one before it, and Attach has to wait
  // until p exists.
  gfx::HeadlessPlatform headless;
  CheckingPlatform checker;
  gfx::Graphics g;
  shell::Program p;
};

TEST(CheckingPlatform, PassesASessionThroughEveryScreen) {
  Watched w(
      "up enter right up up right right up left left down x down space idle:200 enter "
      "up up up up up up up up up space idle:50 enter left up up up space idle:20 enter esc up enter right up esc esc");
  EXPECT_NO_THROW(w.Run());
  EXPECT_EQ(w.p.State, shell::ScreenState::Finished);
  // 10 arrows before the first run, 9 before the second, 4 before the third and 2 after the exit
  // prompt; the ups on the title and the prompt do not count, as the traps are off there.
  EXPECT_EQ(w.checker.HandlerRuns(), 25);
  EXPECT_EQ(w.checker.RunsChecked(), 3);
}

// Polls a program by hand, breaking one rule before the last poll.
TEST(CheckingPlatform, FlagsEachBrokenRule) {
  struct Case {
    const char* rule;
    void (*breakIt)(shell::Program&);
  };
  const Case cases[] = {
      {"ColorMap(0)", [](shell::Program& p) { p.colours.ColorMap[0] = 3; }},
      {"DRAW scale", [](shell::Program& p) { p.g.Draw("s8"); }},
      {"should be", [](shell::Program& p) { p.State = shell::ScreenState::ExitPrompt; }},
      {"DefinitionFailed", [](shell::Program& p) { p.activity.DefinitionFailed = true; }},
      {"trap 11", [](shell::Program& p) { p.g.KeyTrapOn(gfx::KeyTrap::Up); }},
  };
  for (const Case& c : cases) {
    Watched w("idle:10");
    w.p.State = shell::ScreenState::Title;
    // The intact state has to pass this poll. It stands outside the try, so a throw here fails the
    // test instead of passing for the broken rule.
    w.g.PollKey();
    c.breakIt(w.p);
    try {
      w.g.PollKey();
      ADD_FAILURE() << "not flagged: " << c.rule;
    } catch (const InvariantBroken& e) {
      EXPECT_NE(std::string(e.what()).find(c.rule), std::string::npos) << e.what();
    }
  }
}

TEST(CheckingPlatform, FlagsAnActivityValueOutOfRange) {
  Watched w("enter idle:5");
  w.headless.Append(gfx::ParseKeyScript("idle:5"));
  try {
    w.Run();
  } catch (...) {
  }
  ASSERT_EQ(w.p.State, shell::ScreenState::ActivityPolling);
  // One above 18, the top row of the plane.
  w.p.activity.B2 = 19;
  EXPECT_THROW(w.g.PollKey(), InvariantBroken);
}

}  // namespace
}  // namespace vortana::fuzz
