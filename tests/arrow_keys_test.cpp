// The arrow keys on the activity screen, driven through the whole program: the field
// selection, the clamped end points, the colour chooser that wraps, the clicks, and the
// traps switched off by every handler.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "shell/arrow_keys.hpp"
#include "tests/activity_support.hpp"

namespace vortana::shell {
namespace {

using namespace testing_support;

constexpr Region kChooserColumn{586, 1, 638, 319};

std::string Repeat(const char* token, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += std::string(" ") + token;
  return s;
}

struct Expect {
  int A1, A2, B1, B2;
  int SelectedField;  // its number: 1 to 4, or 6 for the colour
  int ColorChoice;
};

void ExpectState(const ProgramRun& run, const Expect& e) {
  const activity::ActivityState& a = run.p.activity;
  EXPECT_EQ(NameOf(run.p.State), "ActivityPolling");
  EXPECT_EQ(a.A1, e.A1);
  EXPECT_EQ(a.A2, e.A2);
  EXPECT_EQ(a.B1, e.B1);
  EXPECT_EQ(a.B2, e.B2);
  EXPECT_EQ(a.SelectedField, FieldNumbered(e.SelectedField));
  EXPECT_EQ(a.ColorChoice, e.ColorChoice);
}

// Exactly the selected field is red, showing its current value.
void ExpectOnlySelectedFieldRed(const ProgramRun& run) {
  const activity::ActivityState& a = run.p.activity;
  const activity::Field f = a.SelectedField;
  const int v = activity::IsEndPoint(f) ? activity::EndPoint(a, f) : 0;
  PixelSet red = PixelsOf(run.g, 4, kPanelStrip);
  Add(red, PixelsOf(run.g, 4, kColourStrip));
  EXPECT_EQ(red, ExpectedHighlight(f, v)) << "field " << static_cast<int>(f);
}

TEST(ArrowKeys, LeftAndRightCycleOverTheFieldsSkippingTheRelation) {
  const int rightwards[] = {1, 2, 3, 4, 6, 1, 2};
  const int leftwards[] = {1, 6, 4, 3, 2, 1, 6};
  for (int n = 0; n < 7; ++n) {
    for (const auto& [token, expected] : {std::pair{"right", rightwards[n]}, std::pair{"left", leftwards[n]}}) {
      const std::string keys = "enter" + Repeat(token, n);
      SCOPED_TRACE(keys);
      ProgramRun run(keys.c_str());
      ExpectState(run, {1, 5, 1, 5, expected, 1});
      ExpectOnlySelectedFieldRed(run);
      EXPECT_EQ(run.platform.Tones().size(), static_cast<std::size_t>(n));
      for (const gfx::RecordedTone& t : run.platform.Tones()) {
        EXPECT_EQ(t.hz, 200);
        EXPECT_EQ(t.ticks, 0.01);
      }
    }
  }
}

TEST(ArrowKeys, UpAndDownStepTheEndPointsAndStopAtTheirBounds) {
  struct Case {
    std::string keys;
    Expect state;
  };
  const Case cases[] = {
      {"enter up", {2, 5, 1, 5, 1, 1}},
      {"enter" + Repeat("up", 30), {26, 5, 1, 5, 1, 1}},
      {"enter down down down", {0, 5, 1, 5, 1, 1}},
      {"enter right" + Repeat("up", 4), {1, 9, 1, 5, 2, 1}},
      {"enter right" + Repeat("up", 5), {1, 10, 1, 5, 2, 1}},   // 9 -> 10 moves the text left
      {"enter right" + Repeat("up", 25), {1, 26, 1, 5, 2, 1}},  // up at 26 stays 26
      {"enter right right" + Repeat("up", 20), {1, 5, 18, 5, 3, 1}},
      {"enter right right down down", {1, 5, 0, 5, 3, 1}},  // down at 0 stays 0
      {"enter left left" + Repeat("up", 7), {1, 5, 1, 12, 4, 1}},
      {"enter left left" + Repeat("up", 20), {1, 5, 1, 18, 4, 1}},
      {"enter" + Repeat("up", 8) + " right down down down", {9, 2, 1, 5, 2, 1}},  // crossing is allowed
      // Two-digit values in every field, then moved away from and back to.
      {"enter" + Repeat("up", 11) + " right" + Repeat("up", 19) + " right" + Repeat("up", 9) + " right" +
           Repeat("up", 12) + " left left left",
       {12, 24, 10, 17, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ProgramRun run(c.keys.c_str());
    ExpectState(run, c.state);
    ExpectOnlySelectedFieldRed(run);
    int valueClicks = 0;
    for (const gfx::RecordedTone& t : run.platform.Tones()) {
      EXPECT_EQ(t.ticks, 0.01);
      if (t.hz == 100) ++valueClicks;
    }
    // Every press clicks, also at a bound.
    const std::size_t presses = static_cast<std::size_t>(std::count(c.keys.begin(), c.keys.end(), ' '));
    EXPECT_EQ(run.platform.Tones().size(), presses);
    EXPECT_GT(valueClicks, 0);
  }
}

TEST(ArrowKeys, TwoDigitValuesOfTheOtherFieldsStayWhereTheRestoreWroteThem) {
  ProgramRun run(("enter right" + Repeat("up", 5) + " right").c_str());  // A2 = 10, then field 3
  const PixelSet black = PixelsOf(run.g, 0, {106, 327, 129, 342});
  EXPECT_EQ(black, FieldTextPixels(activity::Field::A2, 10));
}

// The three rings of the chooser frame at baseline y: highlighted, or plain (the swatch's
// white outline and two grey rings).
void ExpectChooserFrame(const gfx::Graphics& g, int y, bool highlighted) {
  for (const Point& p : Outline(601, y - 11, 621, y)) EXPECT_EQ(g.Pixel(p.x, p.y), 15) << p;
  for (const Point& p : Outline(599, y - 12, 623, y + 1)) EXPECT_EQ(g.Pixel(p.x, p.y), highlighted ? 0 : 7) << p;
  for (const Point& p : Outline(598, y - 13, 624, y + 2)) EXPECT_EQ(g.Pixel(p.x, p.y), highlighted ? 15 : 7) << p;
}

TEST(ArrowKeys, TheColourWrapsAndTheChooserFrameFollows) {
  {
    ProgramRun start("enter");
    ExpectChooserFrame(start.g, 310, true);
  }
  {
    ProgramRun run("enter left down");  // 1 -> 15
    ExpectState(run, {1, 5, 1, 5, 6, 15});
    ExpectChooserFrame(run.g, 30, true);
    ExpectChooserFrame(run.g, 310, false);
    ExpectOnlySelectedFieldRed(run);
    EXPECT_EQ(run.platform.Tones().back().hz, 100);
  }
  {
    ProgramRun run("enter left down up");  // 15 -> 1
    ExpectState(run, {1, 5, 1, 5, 6, 1});
    ExpectChooserFrame(run.g, 310, true);
    ExpectChooserFrame(run.g, 30, false);
  }
  {
    ProgramRun run("enter left up up up");
    ExpectState(run, {1, 5, 1, 5, 6, 4});
    ExpectChooserFrame(run.g, 250, true);
    for (int y : {310, 290, 270}) ExpectChooserFrame(run.g, y, false);
    // Only one frame is highlighted: one black ring in the column.
    EXPECT_EQ(PixelsOf(run.g, 0, kChooserColumn), Outline(599, 238, 623, 251));
  }
  {
    // Fourteen steps down from 1 give 2; the frame visits every swatch on its way.
    ProgramRun run(("enter left" + Repeat("down", 14)).c_str());
    ExpectState(run, {1, 5, 1, 5, 6, 2});
    EXPECT_EQ(PixelsOf(run.g, 0, kChooserColumn), Outline(599, 278, 623, 291));
  }
}

TEST(ArrowKeys, EndPointKeysAndFieldMovesLeaveTheChooserAlone) {
  ProgramRun start("enter");
  ProgramRun run("enter up down right up up left left right right right down");
  EXPECT_EQ(run.p.activity.SelectedField, activity::Field::B1);  // by way of the colour field
  EXPECT_EQ(Restricted(Differences(start.g, run.g), kChooserColumn), PixelSet{});
}

TEST(ArrowKeys, EveryHandlerSwitchesAllFourTrapsOff) {
  for (const std::string key : {"left", "right", "up", "down"}) {
    SCOPED_TRACE(key);
    ProgramRun run("enter");  // stopped in the polling loop, traps bound and on
    for (const gfx::KeyTrap t : gfx::kKeyTraps) ASSERT_EQ(run.g.TrapStateOf(t), gfx::TrapState::On);
    run.platform.Append(gfx::ParseKeyScript(key + " up"));
    EXPECT_EQ(run.g.PollKey(), std::nullopt);  // the handler ran at this poll
    for (const gfx::KeyTrap t : gfx::kKeyTraps) {
      EXPECT_EQ(run.g.TrapStateOf(t), gfx::TrapState::Off) << static_cast<int>(t);
    }
    // Until the loop switches them on again, the next arrow is read as an ordinary extended key.
    EXPECT_EQ(run.g.PollKey(), gfx::kUpKey);
    EXPECT_EQ(run.platform.Tones().size(), 1U);
  }
}

}  // namespace
}  // namespace vortana::shell
