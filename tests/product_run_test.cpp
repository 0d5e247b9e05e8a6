// The product run and its clean-up: the dark strip with the prompt, the check of the
// definition with its message, the guides, the exact place of every random point and its
// projections, long runs that stay strictly inside the rectangle, and the redraw afterwards.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "activity/field_highlight.hpp"
#include "activity/plane.hpp"
#include "activity/plane_geometry.hpp"
#include "activity/product_run.hpp"
#include "shell/program.hpp"
#include "tests/activity_support.hpp"

namespace vortana::activity {
namespace {

using namespace testing_support;

constexpr const char* kPrompt = "APERTE ENTER PARA VOLTAR";
constexpr Region kDarkStrip{1, 321, 583, 348};

std::string Describe(const ActivityState& a) {
  std::ostringstream os;
  os << "A = (" << a.A1 << "; " << a.A2 << "), B = (" << a.B1 << "; " << a.B2 << ")";
  return os.str();
}

bool Crossed(const ActivityState& a) { return a.A2 < a.A1 || a.B2 < a.B1; }

// The run of the program after SPACE, on the state of `s`; gives the key that ended it.
gfx::Key RunOn(Screen& s) {
  shell::Program p(s.g);
  p.activity = s.state;
  const gfx::Key ended = shell::RunProduct(p);
  s.state = p.activity;
  return ended;
}

// The plane drawn, then a run over `polls` empty polls and the ENTER that ends it.
struct ProductRunOn {
  ProductRunOn(const ActivityState& a, long long polls, std::uint64_t seed = 99)
      : screen(("idle:" + std::to_string(polls) + " enter").c_str()) {
    screen.state = a;
    DrawActivityScreen(screen.g, screen.state);
    before = screen.g.Screen();
    screen.g.SeedRandom(seed);
    ended = RunOn(screen);
  }
  const gfx::Graphics& g() const { return screen.g; }
  Screen screen;
  gfx::Framebuffer before;
  gfx::Key ended;
};

// The first points of short runs, written down for a few seeds: each point of AxB with its
// projections on both axes, or only the projections where the rectangle holds no point.
TEST(ProductRun, TheFirstPointsOfASeedFallOnTheirWrittenDownPixels) {
  // clang-format off
  const struct {
    ActivityState a;
    std::uint64_t seed;
    PixelSet pixels;
  } cases[] = {
      {Definition(3, 7, 2, 11, 13), 99,
       {{104, 238}, {111, 266}, {144, 172}, {156, 256},  // the points
        {104, 300}, {111, 300}, {144, 300}, {156, 300},  // their projections on the x axis
        {30, 238}, {30, 266}, {30, 172}, {30, 256}}},    // and on the y axis
      {Definition(3, 7, 2, 11, 13), 7,
       {{121, 267}, {126, 236}, {127, 226}, {162, 191},
        {121, 300}, {126, 300}, {127, 300}, {162, 300},
        {30, 267}, {30, 236}, {30, 226}, {30, 191}}},
      {Definition(0, 26, 0, 18, 2), 2024,
       {{101, 139}, {185, 268}, {354, 274}, {462, 151},
        {101, 300}, {185, 300}, {354, 300}, {462, 300},
        {30, 139}, {30, 268}, {30, 274}, {30, 151}}},
      // B = (4; 4) holds no value: the points fall on the x axis, and every y projection on
      // the row of 4, 240.
      {Definition(1, 5, 4, 4, 5), 99, {{64, 300}, {71, 300}, {104, 300}, {116, 300}, {30, 240}}},
      // A crossed definition runs on the origin.
      {Definition(7, 3, 9, 2, 11), 99, {{30, 300}}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(Describe(c.a) + " seed " + std::to_string(c.seed));
    ProductRunOn run(c.a, 3, c.seed);  // four points: one at each of the three polls and at ENTER
    EXPECT_EQ(PixelsOf(run.g(), c.a.ColorChoice, kPlaneArea), c.pixels);
  }
}

TEST(ProductRun, EveryPointLiesInsideTheRectangleWithItsProjections) {
  const ActivityState cases[] = {
      Definition(1, 5, 1, 5),         Definition(3, 7, 2, 11, 13), Definition(0, 26, 0, 18, 2),
      Definition(3, 3, 1, 5, 3),      Definition(1, 5, 4, 4, 5),   Definition(6, 6, 9, 9, 6),
      Definition(5, 2, 1, 5, 9),      Definition(1, 5, 4, 1, 10),  Definition(7, 3, 9, 2, 11),
      Definition(25, 26, 17, 18, 12),
  };
  constexpr long long kPolls = 1500;
  for (const ActivityState& a : cases) {
    SCOPED_TRACE(Describe(a));
    ProductRunOn run(a, kPolls);
    const int colour = a.ColorChoice;
    const PixelSet painted = PixelsOf(run.g(), colour, kPlaneArea);
    EXPECT_EQ(run.ended, gfx::kEnterKey);
    EXPECT_EQ(run.g().DrawScale(), 4);
    if (a.A1 == a.A2 || a.B1 == a.B2 || Crossed(a)) {
      // No point of AxB, only the projections on the axes.
      for (const Point& p : painted) EXPECT_TRUE(p.x == 30 || p.y == 300) << p;
    } else {
      // Each point strictly inside, and its two projections painted.
      const int left = plane::PlaneX(a.A1) + 1, right = plane::PlaneX(a.A2) - 1;
      const int top = plane::PlaneY(a.B2) + 1, bottom = plane::PlaneY(a.B1) - 1;
      for (const Point& p : painted) {
        if (p.x == 30 || p.y == 300) continue;
        EXPECT_TRUE(p.x >= left && p.x <= right && p.y >= top && p.y <= bottom) << p;
        EXPECT_TRUE(painted.contains({p.x, 300}) && painted.contains({30, p.y})) << p;
      }
    }
    if (a.A1 == a.A2 && !Crossed(a)) {
      EXPECT_EQ(Restricted(painted, {31, 300, 584, 300}), (PixelSet{{plane::PlaneX(a.A1), 300}}));
    }
  }
}

TEST(ProductRun, TheStripDarkensUnderTheBoldPromptAndTheGuidesMarkTheEndPoints) {
  ProductRunOn run(Definition(1, 5, 1, 5), 200);
  const PixelSet prompt = BoldTextPixels(kPrompt, 200, 338);
  EXPECT_EQ(PixelsOf(run.g(), 15, kDarkStrip), prompt);
  EXPECT_EQ(PixelsOf(run.g(), 8, kDarkStrip).size() + prompt.size(), 583U * 28U);
  for (int y = 321; y <= 348; ++y) {
    for (int x = 584; x <= 639; ++x) ASSERT_EQ(run.g().Pixel(x, y), run.before.At(x, y)) << Point{x, y};
  }
  for (int x : {50, 130}) {
    for (int y = 5; y <= 315; y += 2) EXPECT_EQ(run.g().Pixel(x, y), 0) << Point{x, y};
    EXPECT_EQ(run.g().Pixel(x, 300), 15);  // what the dots leave of the tick
  }
  for (int y : {285, 225}) {
    for (int x = 10; x <= 580; x += 3) EXPECT_EQ(run.g().Pixel(x, y), 0) << Point{x, y};
    EXPECT_EQ(run.g().Pixel(29, y), 15);
    EXPECT_EQ(run.g().Pixel(30, y), 15);
  }
  EXPECT_TRUE(PixelsOf(run.g(), 14, kDarkStrip).empty());  // no message
}

TEST(ProductRun, ACrossedDefinitionIsReportedAndRunsOnTheOrigin) {
  const ActivityState cases[] = {Definition(5, 2, 1, 5), Definition(1, 5, 4, 1), Definition(9, 3, 18, 0)};
  PixelSet message = BoldTextPixels("FALHA NA DEFINIcmO", 20, 331);
  Add(message, BoldTextPixels("  DE INTERVALOS   ", 23, 345));
  for (const ActivityState& a : cases) {
    SCOPED_TRACE(Describe(a));
    ProductRunOn run(a, 300);
    const ActivityState& s = run.screen.state;
    EXPECT_TRUE(s.DefinitionFailed);
    EXPECT_EQ((std::vector{s.A1, s.A2, s.B1, s.B2}), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(s.Saved, activity::EndPoints{a});
    EXPECT_EQ(PixelsOf(run.g(), 14, kDarkStrip), message);
    EXPECT_EQ(PixelsOf(run.g(), 15, kDarkStrip), BoldTextPixels(kPrompt, 200, 338));
    // Every projection on the origin (a random 0 would give a neighbour), the guides on the axes.
    EXPECT_TRUE(PixelsOf(run.g(), 1, kPlaneArea).contains({30, 300}));
    for (const Point& p : PixelsOf(run.g(), 1, kPlaneArea)) {
      EXPECT_TRUE(p == (Point{30, 300}) || p == (Point{31, 300}) || p == (Point{30, 299})) << p;
    }
    for (int y = 5; y <= 315; y += 2) EXPECT_EQ(run.g().Pixel(30, y), 0) << y;
    for (int x = 10; x <= 580; x += 3) {
      if (x != 31) {
        EXPECT_EQ(run.g().Pixel(x, 300), 0) << x;
      }
    }
  }
}

TEST(ProductRun, OnlyEnterEndsTheRun) {
  Screen s("esc up space a f1 idle:3 enter");
  DrawActivityScreen(s.g, s.state);
  EXPECT_EQ(RunOn(s), gfx::kEnterKey);
  EXPECT_EQ(s.g.Polls(), 9);  // one poll per iteration
  EXPECT_EQ(s.state.A1, 1);
  EXPECT_FALSE(s.state.DefinitionFailed);
  EXPECT_TRUE(s.platform.ScriptUsedUp());
}

// Long runs: no point of AxB on a guide, on the rectangle's border or outside it, and every
// column and row strictly inside reached.
TEST(ProductRun, AMillionPointsStayStrictlyInsideAndReachEveryColumnAndRow) {
  const ActivityState cases[] = {Definition(1, 5, 1, 5, 9), Definition(0, 26, 0, 18, 9)};
  for (const ActivityState& a : cases) {
    SCOPED_TRACE(Describe(a));
    ProductRunOn run(a, 1'000'000, 2024);
    const int left = plane::PlaneX(a.A1) + 1, right = plane::PlaneX(a.A2) - 1;
    const int top = plane::PlaneY(a.B2) + 1, bottom = plane::PlaneY(a.B1) - 1;
    std::vector<bool> column(640), row(350);
    for (const Point& p : PixelsOf(run.g(), 9, kPlaneArea)) {
      const bool inside = p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
      const bool xProjection = p.y == 300 && p.x >= left && p.x <= right;
      const bool yProjection = p.x == 30 && p.y >= top && p.y <= bottom;
      ASSERT_TRUE(inside || xProjection || yProjection) << p;
      if (inside) column[static_cast<std::size_t>(p.x)] = row[static_cast<std::size_t>(p.y)] = true;
    }
    for (int x = left; x <= right; ++x) EXPECT_TRUE(column[static_cast<std::size_t>(x)]) << "column " << x;
    for (int y = top; y <= bottom; ++y) EXPECT_TRUE(row[static_cast<std::size_t>(y)]) << "row " << y;
    // The guides off the axes are whole.
    for (const int v : {a.A1, a.A2}) {
      if (v == 0) continue;
      for (int y = 5; y <= 315; y += 2) EXPECT_EQ(run.g().Pixel(plane::PlaneX(v), y), 0);
    }
    for (const int w : {a.B1, a.B2}) {
      if (w == 0) continue;
      for (int x = 10; x <= 580; x += 3) EXPECT_EQ(run.g().Pixel(x, plane::PlaneY(w)), 0);
    }
  }
}

TEST(ClearRun, WipesTheStripAndTheGuides) {
  ProductRunOn run(Definition(1, 5, 1, 5), 100);
  ClearRun(run.screen.g, run.screen.state);
  EXPECT_EQ(PixelsOf(run.g(), 7, {1, 321, 638, 348}).size(), 638U * 28U);
  for (int x : {50, 130}) {
    for (int y = 5; y <= 315; y += 2) EXPECT_EQ(run.g().Pixel(x, y), 7) << Point{x, y};
    EXPECT_EQ(run.g().Pixel(x, 300), 15);
  }
  for (int y : {285, 225}) {
    for (int x = 10; x <= 580; x += 3) EXPECT_EQ(run.g().Pixel(x, y), 7) << Point{x, y};
  }
  EXPECT_TRUE(PixelsOf(run.g(), 0, kPlaneArea).empty());
  EXPECT_EQ(run.screen.state.A1, 1);
  EXPECT_EQ(run.screen.state.B2, 5);
}

TEST(ClearRun, GivesBackTheEndPointsOfACrossedDefinition) {
  ProductRunOn run(Definition(5, 2, 1, 5), 100);
  ClearRun(run.screen.g, run.screen.state);
  const ActivityState& s = run.screen.state;
  EXPECT_FALSE(s.DefinitionFailed);
  EXPECT_EQ((std::vector{s.A1, s.A2, s.B1, s.B2}), (std::vector<int>{5, 2, 1, 5}));
  // The guides were wiped where they were drawn, on the axes.
  for (int y = 5; y <= 315; y += 2) EXPECT_EQ(run.g().Pixel(30, y), 7) << y;
  for (int x = 10; x <= 580; x += 3) EXPECT_EQ(run.g().Pixel(x, 300), 7) << x;
  EXPECT_TRUE(PixelsOf(run.g(), 14, kPanelStrip).empty());
}

// --- the whole program: SPACE, a run, ENTER, and the screen drawn again ---------------------

std::string Ups(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += " up";
  return s;
}

TEST(RunAndRedraw, AfterARunTheScreenAndTheValuesAreAsBefore) {
  const std::string scripts[] = {
      "enter",
      "enter" + Ups(4) + " right down down down",  // A = (5; 2), rejected
      "enter right right right right",             // the colour field selected
      "enter down left" + Ups(4),                  // A = (0; 5) in colour 5
      "enter right right right" + Ups(13),         // B2 = 18 in the selected field
  };
  for (const std::string& before : scripts) {
    SCOPED_TRACE(before);
    ProgramRun plain(before.c_str());
    ProgramRun ran((before + " space idle:3000 enter").c_str(), 7);
    EXPECT_EQ(NameOf(ran.p.State), "ActivityPolling");
    const ActivityState& x = plain.p.activity;
    const ActivityState& y = ran.p.activity;
    EXPECT_EQ(activity::EndPoints{x}, activity::EndPoints{y});
    EXPECT_EQ(x.ColorChoice, y.ColorChoice);
    EXPECT_EQ(x.SelectedField, y.SelectedField);
    EXPECT_FALSE(y.DefinitionFailed);
    EXPECT_EQ(Differences(plain.g, ran.g), PixelSet{});
  }
}

// The plain panel writes every number from the box's left x + 3, while the restore writes two
// digits four pixels further left; and the plain colour box cuts the caption's column 609,
// which a restore of the colour field had drawn whole. So the redraw moves the two-digit number
// of a field that is not selected, and cuts "COR" again.
TEST(RunAndRedraw, TheRedrawWritesTheOtherFieldsAsThePlainPanelDoes) {
  {
    const std::string before = "enter down right" + Ups(21) + " right down right" + Ups(13);  // the largest product
    ProgramRun plain(before.c_str());
    ProgramRun ran((before + " space idle:3000 enter").c_str(), 7);
    ASSERT_EQ(ran.p.activity.A2, 26);
    const Region field2{106, 327, 129, 342};
    EXPECT_EQ(Restricted(Differences(plain.g, ran.g), field2), Differences(plain.g, ran.g));
    EXPECT_EQ(PixelsOf(plain.g, 0, field2), FieldTextPixels(Field::A2, 26));
    EXPECT_EQ(PixelsOf(ran.g, 0, field2), BoldTextPixels(" 26", 109, 338));
  }
  {
    const std::string before = "enter right right right right up right";  // colour 2, field 1 again
    ProgramRun plain(before.c_str());
    ProgramRun ran((before + " space idle:3000 enter").c_str(), 7);
    PixelSet cut;
    for (const Point& p : TextPixels("O", 609, 338)) {
      if (p.x == 609) cut.insert(p);
    }
    EXPECT_EQ(Differences(plain.g, ran.g), cut);
  }
}

TEST(RunAndRedraw, WhitePointsStayOnThePlane) {
  // A = (0; 5), B = (1; 5), colour 15.
  const std::string before = "enter down right right right right down";
  ProgramRun plain(before.c_str());
  ProgramRun ran((before + " space idle:3000 enter").c_str(), 7);
  ASSERT_EQ(ran.p.activity.ColorChoice, 15);
  const PixelSet changed = Differences(plain.g, ran.g);
  EXPECT_GT(changed.size(), 1000U);
  for (const Point& p : changed) {
    EXPECT_EQ(ran.g.Pixel(p.x, p.y), 15) << p;
    EXPECT_TRUE(p.x >= 31 && p.x <= 129 && p.y >= 226 && p.y <= 284) << p;  // inside the open rectangle
  }
}

}  // namespace
}  // namespace vortana::activity
