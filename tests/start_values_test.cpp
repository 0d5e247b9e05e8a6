// Presets of the start values: what they read as, what they refuse, and the activity screens
// they give.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>

#include "activity/start_values.hpp"
#include "tests/support/screen_scan.hpp"

namespace vortana::activity {
namespace {

TEST(Preset, ReadsEachPartAndKeepsTheUsualValuesForTheOthers) {
  struct Case {
    const char* text;
    StartValues values;
  };
  const Case cases[] = {
      {"", {}},
      {"   ", {}},
      {"A=3;13 B=1;12 cor=13", {3, 13, 1, 12, 13}},
      {"cor=13 A=3;13", {3, 13, 1, 5, 13}},  // any order
      {"B=0;18", {1, 5, 0, 18, 1}},
      {"A=0;26 B=18;0 cor=15", {0, 26, 18, 0, 15}},  // a crossed interval is allowed
      {"A=7;2", {7, 2, 1, 5, 1}},
      {"A=4;4", {4, 4, 1, 5, 1}},
      {"\tA=03;013  cor=1\n", {3, 13, 1, 5, 1}},  // any blanks, leading zeros
  };
  for (const Case& c : cases) {
    const auto read = ParsePreset(c.text);
    ASSERT_TRUE(std::holds_alternative<StartValues>(read)) << '"' << c.text << "\" refused";
    EXPECT_EQ(std::get<StartValues>(read), c.values) << '"' << c.text << '"';
  }
}

TEST(Preset, RefusesWhatItCannotReadNamingThePart) {
  struct Case {
    const char* text;
    const char* part;
  };
  // clang-format off
  const Case cases[] = {
      {"A=3;27", "A=3;27"},     {"B=1;19", "B=1;19"},       {"cor=0", "cor=0"},
      {"cor=16", "cor=16"},     {"A=-1;5", "A=-1;5"},        {"A=+1;5", "A=+1;5"},
      {"A=3", "A=3"},           {"A=3;", "A=3;"},            {"A=;5", "A=;5"},
      {"A=1;2;3", "A=1;2;3"},   {"A=1,5", "A=1,5"},          {"cor=", "cor="},
      {"cor=1.5", "cor=1.5"},   {"A=99999999999;1", "A=99999999999;1"},
      {"a=3;13", "a=3;13"},     {"C=1;2", "C=1;2"},          {"A", "A"},
      {"=3", "=3"},             {"A=1;2 B=3;4 A=1;2", "A=1;2"},  // given twice
      {"B=1;2 cor=3 cor=3", "cor=3"}, {"A=1;2,B=3;4", "A=1;2,B=3;4"},
      {"A=1;5 B=1;5 cor=1 x", "x"},
  };
  // clang-format on
  for (const Case& c : cases) {
    const auto read = ParsePreset(c.text);
    const PresetError* e = std::get_if<PresetError>(&read);
    ASSERT_NE(e, nullptr) << '"' << c.text << "\" was read";
    EXPECT_EQ(e->part, c.part) << '"' << c.text << '"';
    EXPECT_EQ(e->Message().find(std::string("preset part '") + c.part + "': "), 0U) << e->Message();
  }
}

TEST(Preset, AMessageShowsControlBytesEscaped) {
  const auto read = ParsePreset("cor=\x1b[2J");
  ASSERT_TRUE(std::holds_alternative<PresetError>(read));
  EXPECT_EQ(std::get<PresetError>(read).Message().substr(0, 26), "preset part 'cor=\\x1b[2J':");
}

TEST(Preset, TextReadsBackAsTheSameValues) {
  for (const StartValues v : {StartValues{}, StartValues{0, 26, 18, 0, 15}, StartValues{3, 13, 1, 12, 13}}) {
    EXPECT_EQ(std::get<StartValues>(ParsePreset(PresetText(v))), v) << PresetText(v);
  }
  EXPECT_EQ(PresetText({3, 13, 1, 12, 13}), "A=3;13 B=1;12 cor=13");
}

TEST(Preset, PanelValuesAreTheUsersOwnWhileARefusedDefinitionIsShown) {
  ActivityState s;
  s.A1 = 7;
  s.A2 = 2;
  s.ColorChoice = 9;
  EXPECT_EQ(PanelValues(s), (StartValues{7, 2, 1, 5, 9}));
  s.Saved = {7, 2, 1, 5};
  s.A1 = s.A2 = s.B1 = s.B2 = 0;
  s.DefinitionFailed = true;
  EXPECT_EQ(PanelValues(s), (StartValues{7, 2, 1, 5, 9}));
}

using testing_support::ProgramRun;

bool SameRows(const gfx::Framebuffer& a, const gfx::Framebuffer& b, int first, int last) {
  const auto row = [](const gfx::Framebuffer& f, int y) { return f.Pixels().begin() + y * gfx::kScreenWidth; };
  return std::equal(row(a, first), row(a, last + 1), row(b, first));
}

// The screen of a preset is the screen the arrow keys reach from the usual values, with the
// selection back on A1.
TEST(Preset, GivesTheScreenTheArrowKeysWouldReach) {
  // A1 up twice, A2 down three times, B1 down once, B2 up twice, back to A1.
  const ProgramRun byKeys("enter up up right down down down right down right up up left left left", 1, {});
  const ProgramRun byPreset("enter", 1, {3, 2, 0, 7, 1});
  EXPECT_EQ(PanelValues(byKeys.p.activity), PanelValues(byPreset.p.activity));
  EXPECT_TRUE(SameRows(byPreset.g.Screen(), byKeys.g.Screen(), 0, gfx::kScreenHeight - 1));

  // The colour up three times, then right: from the colour the selection wraps to A1. The COR
  // label keeps a trace of its highlight, so the comparison stops above the panel's labels.
  const ProgramRun colourByKeys("enter left up up up right", 1, {});
  const ProgramRun colourByPreset("enter", 1, {1, 5, 1, 5, 4});
  const ActivityState& a = colourByPreset.p.activity;
  EXPECT_EQ(PanelValues(a), PanelValues(colourByKeys.p.activity));
  EXPECT_EQ(a.ColorChoice, 4);
  EXPECT_EQ(a.SelectedField, Field::A1);
  EXPECT_TRUE(SameRows(colourByPreset.g.Screen(), colourByKeys.g.Screen(), 0, 329));
}

// Every fresh activity screen starts from the preset: the first one and the one after the exit
// screen; a run keeps what the user set.
TEST(Preset, EveryFreshActivityScreenStartsFromItAndARunKeepsTheUsersValues) {
  const StartValues preset{3, 13, 1, 12, 13};
  struct Case {
    const char* keys;
    StartValues values;
  };
  const Case cases[] = {
      {"enter", preset},
      {"enter up right up", {4, 14, 1, 12, 13}},
      {"enter up space idle:50 enter", {4, 13, 1, 12, 13}},
      {"enter up esc", {4, 13, 1, 12, 13}},  // the exit screen leaves them
      {"enter up esc enter", preset},        // a fresh screen starts again
      {"enter up space enter esc enter", preset},
  };
  for (const Case& c : cases) {
    const ProgramRun run(c.keys, 1, preset);
    EXPECT_EQ(PanelValues(run.p.activity), c.values) << c.keys;
  }
  const ProgramRun again("enter right right up esc enter", 1, preset);
  const ProgramRun first("enter", 1, preset);
  EXPECT_TRUE(again.g.Screen().Pixels() == first.g.Screen().Pixels());
}

}  // namespace
}  // namespace vortana::activity
