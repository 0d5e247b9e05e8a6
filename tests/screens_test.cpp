// The title screen, the exit screen and the maker's mark, checked on the headless framebuffer,
// and the credit lines against the widths they must fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <climits>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "activity/plane.hpp"
#include "activity/state.hpp"
#include "desafios/exercise_screen.hpp"
#include "gfx/headless/headless_platform.hpp"
#include "words/screens.hpp"
#include "lettering/small_font.hpp"
#include "lettering/text_renderer.hpp"
#include "shell/maker_mark.hpp"
#include "shell/screens.hpp"
#include "tests/support/screen_scan.hpp"

namespace vortana::shell {
namespace {

struct Screens : ::testing::Test {
  gfx::HeadlessPlatform platform{{}, 1};
  gfx::Graphics g{platform};
  lettering::ColourTables colours;

  Screens() {
    for (int i = 1; i <= 15; ++i) colours.ColorMap[static_cast<std::size_t>(i)] = i;
  }
  std::set<int> ColoursIn(int x0, int y0, int x1, int y1) const {
    std::set<int> seen;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) seen.insert(g.Pixel(x, y));
    return seen;
  }
  // The rightmost column that is not black, or INT_MIN.
  int RightmostLit() const { return testing_support::LitBox(g).maxX; }
};

TEST_F(Screens, TheMakersMarkIsTwoLettersInTheirCellsInsideABox) {
  DrawMakerMark(g);
  int inFirst = 0;
  int inSecond = 0;
  for (int y = 0; y < gfx::kScreenHeight; ++y) {
    for (int x = 0; x < gfx::kScreenWidth; ++x) {
      const int c = g.Pixel(x, y);
      const bool onBox = (x >= 0 && x <= 13 && (y == 0 || y == 8)) || ((x == 0 || x == 13) && y >= 0 && y <= 8);
      if (onBox) {
        EXPECT_EQ(c, 15) << x << "," << y;
        continue;
      }
      if (c == 0) continue;
      EXPECT_EQ(c, 15) << x << "," << y;
      const bool first = x >= 2 && x <= 6 && y >= 2 && y <= 6;
      const bool second = x >= 8 && x <= 11 && y >= 2 && y <= 6;
      EXPECT_TRUE(first || second) << "stray pixel at " << x << "," << y;
      inFirst += first ? 1 : 0;
      inSecond += second ? 1 : 0;
    }
  }
  EXPECT_GT(inFirst, 4);
  EXPECT_GT(inSecond, 4);
  EXPECT_EQ(g.DrawScale(), 4);
}

TEST_F(Screens, TheExitScreenIsBlueInsideTheBorderWithGreyCapsAndArrows) {
  DrawExitScreen(g);
  EXPECT_EQ(g.Pixel(0, 9), 7) << "the white frame's left edge stops at y 10, the mark's box at y 8";
  EXPECT_EQ(g.Pixel(0, 10), 15);
  EXPECT_EQ(g.Pixel(0, 8), 15);
  EXPECT_EQ(g.Pixel(639, 349), 15);
  for (const int dy : {0, 110}) {
    for (int y = 120 + dy; y <= 160 + dy; ++y) {
      EXPECT_EQ(g.Pixel(78, y), 15) << y;
      EXPECT_EQ(g.Pixel(79, y), 1) << "a blue column left of the cap, y " << y;
      EXPECT_EQ(g.Pixel(80, y), 0) << y;
      EXPECT_EQ(g.Pixel(210, y), 0) << y;
      EXPECT_EQ(g.Pixel(211, y), 1) << "a blue column right of the cap, y " << y;
      EXPECT_EQ(g.Pixel(212, y), 15) << y;
    }
    for (int x = 81; x <= 209; ++x) {  // at the top and the bottom the outlines touch
      EXPECT_EQ(g.Pixel(x, 119 + dy), 15) << x;
      EXPECT_EQ(g.Pixel(x, 120 + dy), 0) << x;
      EXPECT_EQ(g.Pixel(x, 160 + dy), 0) << x;
      EXPECT_EQ(g.Pixel(x, 161 + dy), 15) << x;
    }
    EXPECT_EQ(g.Pixel(85, 125 + dy), 7) << "the cap is grey";
    EXPECT_EQ(g.Pixel(255, 142 + dy), 7) << "the arrow is grey";
    EXPECT_EQ(g.Pixel(270, 141 + dy), 7) << "the arrow is grey";
  }
  // Inside the border the fill reached everywhere: black is only the caps' outlines and labels.
  for (int y = 1; y <= 348; ++y) {
    for (int x = 1; x <= 638; ++x) {
      if (g.Pixel(x, y) != 0) continue;
      const bool inCap = x >= 80 && x <= 210 && ((y >= 120 && y <= 160) || (y >= 230 && y <= 270));
      ASSERT_TRUE(inCap) << "black at " << x << "," << y;
    }
  }
  // Empty stretches are plain blue: above the heading, between the caps, right of the arrows.
  EXPECT_EQ(ColoursIn(20, 12, 620, 38), std::set<int>{1});
  EXPECT_EQ(ColoursIn(20, 170, 620, 215), std::set<int>{1});
  EXPECT_EQ(ColoursIn(560, 100, 637, 290), std::set<int>{1});
  // Every colour drawn is one of the screen's.
  EXPECT_EQ(ColoursIn(0, 0, 639, 349), (std::set<int>{0, 1, 3, 7, 14, 15}));
  EXPECT_EQ(g.DrawScale(), 4);
}

TEST_F(Screens, TheExitLabelsAreBlackWithAWhiteEdgeAndThePromptsWhiteOverGrey) {
  DrawExitScreen(g);
  // "ENTER" at scale 12: the E's upright is black at x 89..90, the first white pass showing in
  // the column right of the last black pass.
  const std::set<int> label = ColoursIn(86, 130, 205, 152);
  EXPECT_TRUE(label.contains(0) && label.contains(15) && label.contains(7));
  const std::set<int> prompt = ColoursIn(240, 40, 420, 56);
  EXPECT_TRUE(prompt.contains(15) && prompt.contains(7) && prompt.contains(1));
  // The foot: a yellow line over two cyan ones.
  EXPECT_TRUE(ColoursIn(100, 300, 638, 311).contains(14));
  EXPECT_TRUE(ColoursIn(100, 322, 638, 333).contains(3));
  EXPECT_TRUE(ColoursIn(80, 337, 638, 347).contains(3));
}

TEST_F(Screens, TheTitleRemapsColoursOneAndTwoAndDrawsTheNameOverDarkGrey) {
  DrawTitleScreen(g, colours);
  EXPECT_EQ(colours.ColorMap[1], 8);
  EXPECT_EQ(colours.ColorMap[2], 3);
  EXPECT_EQ(colours.ColorMap[0], 0);
  EXPECT_EQ(g.DrawScale(), 4);
  // The name's first two passes ask for colour index 1 and come out dark grey; no blue at all.
  EXPECT_EQ(ColoursIn(140, 168, 440, 190), (std::set<int>{0, 8, 14}));
  EXPECT_FALSE(ColoursIn(0, 0, 639, 349).contains(1));
  // The heading: cyan faces with light cyan rims over dark grey shadows.
  EXPECT_EQ(ColoursIn(90, 10, 620, 167), (std::set<int>{0, 3, 8, 11}));
}

TEST_F(Screens, ThePlateFillStopsAtTheWhiteOctagon) {
  DrawTitleScreen(g, colours);
  EXPECT_EQ(g.Pixel(200, 214), 8);
  for (int x = 184; x <= 464; ++x) {
    EXPECT_EQ(g.Pixel(x, 205), 15) << x;
    EXPECT_EQ(g.Pixel(x, 204), 0) << x;
    EXPECT_EQ(g.Pixel(x, 303), 15) << x;
    EXPECT_EQ(g.Pixel(x, 304), 0) << x;
  }
  for (int y = 208; y <= 300; ++y) {
    EXPECT_EQ(g.Pixel(181, y), 15) << y;
    EXPECT_EQ(g.Pixel(180, y), 0) << y;
    EXPECT_EQ(g.Pixel(182, y), 8) << y;
    EXPECT_EQ(g.Pixel(466, y), 8) << y;
    EXPECT_EQ(g.Pixel(467, y), 15) << y;
    EXPECT_EQ(g.Pixel(468, y), 0) << y;
  }
  // The cut corners stay black outside the octagon.
  for (const auto& [x, y] : {std::pair{181, 205}, {467, 205}, {181, 303}, {467, 303}}) {
    EXPECT_EQ(g.Pixel(x, y), 0) << x << "," << y;
  }
  // Beside the plate, where the title animation will draw, the screen stays black.
  EXPECT_EQ(ColoursIn(1, 171, 172, 282), std::set<int>{0});
  EXPECT_EQ(ColoursIn(480, 171, 638, 282), std::set<int>{0});
  // The rivets: a white ring with a black one a pixel up and left of it, in each corner.
  for (const auto& [x, y] : {std::pair{190, 211}, {458, 211}, {190, 295}, {458, 295}}) {
    EXPECT_EQ(g.Pixel(x + 2, y), 15) << x << "," << y;
    EXPECT_EQ(g.Pixel(x - 3, y - 1), 0) << x << "," << y;
  }
}

TEST_F(Screens, TheKeyLegendSitsInItsCaps) {
  DrawTitleScreen(g, colours);
  for (int x = 10; x <= 58; ++x) EXPECT_EQ(g.Pixel(x, 331), 15) << x;
  for (int x = 600; x <= 630; ++x) EXPECT_EQ(g.Pixel(x, 343), 7) << x;
  EXPECT_TRUE(ColoursIn(11, 332, 57, 342).contains(15)) << "ENTER inside its cap";
  EXPECT_TRUE(ColoursIn(601, 332, 629, 342).contains(7)) << "ESC inside its cap";
  EXPECT_EQ(ColoursIn(631, 330, 638, 348), std::set<int>{0}) << "nothing right of the ESC cap";
  EXPECT_EQ(g.Pixel(68, 337), 15) << "the tip of the ENTER arrow";
  EXPECT_EQ(g.Pixel(596, 337), 7) << "the tip of the ESC arrow";
}

TEST_F(Screens, EveryCreditLineFitsItsWidthAndUsesDrawableCharacters) {
  struct Line {
    std::string_view text;
    int x;           // x of the rightmost pass
    int leftLimit;   // first column the line may use
    int rightLimit;  // first column the line must stay left of
  };
  std::vector<Line> lines;
  namespace texts = words::screens;
  for (const texts::PlateCredit& c : texts::kPlateCredits) {
    lines.push_back({c.line.text, c.line.x - 1, 182, texts::kPlateRightEdge});
  }
  lines.push_back({texts::kExitCreditTop.text, texts::kExitCreditTop.x, 1, 639});
  lines.push_back({texts::kExitCreditBottom.text, texts::kExitCreditBottom.x, 1, 639});
  for (const Line& line : lines) {
    EXPECT_FALSE(line.text.empty());
    EXPECT_LE(line.x + 8 * static_cast<int>(line.text.size()), line.rightLimit) << line.text;
    EXPECT_NE(line.text.front(), ' ') << line.text;
    EXPECT_NE(line.text.back(), ' ') << line.text;
    for (const char ch : line.text) {
      EXPECT_TRUE(ch == ' ' || lettering::FindSmallGlyph(static_cast<unsigned char>(ch)) != nullptr)
          << "'" << ch << "' draws nothing in: " << line.text;
      EXPECT_NE(ch, ',') << "the comma code draws nothing; ';' draws a comma: " << line.text;
    }
    // Drawn alone, the line stays between its limits.
    g.ClearScreen();
    g.Draw("s4");
    lettering::DrawText(g, line.text, line.x, 250, 15);
    EXPECT_LT(RightmostLit(), line.rightLimit) << line.text;
    const int left = testing_support::LitBox(g).minX;
    EXPECT_GE(left, line.leftLimit + 1) << line.text << ": the left pass is a pixel further left";
  }
}

// The results screen holds a mark for every task a result code may carry (up to 32; a set has at
// most 20): every box whole and apart from the others, none over the legend below them or the
// code's area to their right.
TEST_F(Screens, TheResultMarksOfUpTo32TasksStayApartAndOffTheLegendAndTheCode) {
  const auto draw = [this](std::size_t tasks) {
    const std::vector<desafios::TaskRecord> records(tasks, desafios::TaskRecord{});  // all right at once
    g.ClearScreen();
    desafios::DrawResults(g, records, static_cast<int>(tasks), 42, desafios::HintCredit::Half);
    return g.Screen().Pixels();
  };
  const std::vector<std::uint8_t> none = draw(0);
  const auto greens = [](const std::vector<std::uint8_t>& screen) {
    return std::count(screen.begin(), screen.end(), static_cast<std::uint8_t>(gfx::colour::kGreen));
  };
  const long long oneMark = greens(draw(1)) - greens(none);
  ASSERT_GT(oneMark, 300);
  constexpr int kLegendTop = 266;
  for (const std::size_t tasks : {10U, 20U, 21U, 32U}) {
    const std::vector<std::uint8_t> shown = draw(tasks);
    EXPECT_EQ(greens(shown) - greens(none), oneMark * static_cast<long long>(tasks)) << tasks << " marks";
    for (int y = 0; y < gfx::kScreenHeight; ++y) {
      for (int x = 0; x < gfx::kScreenWidth; ++x) {
        const std::size_t at = static_cast<std::size_t>(y * gfx::kScreenWidth + x);
        if (y >= kLegendTop || x >= desafios::kResultCodeArea.x - 10) {
          ASSERT_EQ(shown[at], none[at]) << tasks << " marks, at (" << x << ", " << y << ")";
        }
      }
    }
  }
}

// The title of a set of exercises says so, with its tasks, on the plate's last three lines, and
// changes nothing else; each of its lines stays inside the plate.
TEST_F(Screens, TheTitleOfASetSaysSoOnThePlateAndNothingElseChanges) {
  g.ClearScreen();
  DrawTitleScreen(g, colours);
  const std::vector<std::uint8_t> plain = g.Screen().Pixels();
  for (const TitleSet set : {TitleSet{6, 0}, TitleSet{1, 0}, TitleSet{20, 19}}) {
    g.ClearScreen();
    DrawTitleScreen(g, colours, set);
    const std::vector<std::uint8_t>& shown = g.Screen().Pixels();
    int changed = 0, left = INT_MAX, right = INT_MIN;
    for (int y = 0; y < gfx::kScreenHeight; ++y) {
      for (int x = 0; x < gfx::kScreenWidth; ++x) {
        const std::size_t at = static_cast<std::size_t>(y * gfx::kScreenWidth + x);
        if (shown[at] == plain[at]) continue;
        ++changed;
        left = std::min(left, x);
        right = std::max(right, x);
        ASSERT_TRUE(y >= 255 && y <= 296) << set.tasks << ": (" << x << ", " << y << ")";
      }
    }
    EXPECT_GT(changed, 200) << set.tasks;
    EXPECT_GT(left, 188) << set.tasks;
    EXPECT_LT(right, words::screens::kPlateRightEdge - 4) << set.tasks;
  }
}

// The contrast of two palette colours as the accessibility guidelines measure it: the relative
// luminances of the two, each plus 0.05, the lighter over the darker.
double Luminance(int colour) {
  const gfx::Rgb& c = gfx::kDefaultPalette[static_cast<std::size_t>(colour)];
  const auto linear = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}
double Contrast(int a, int b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every text of the exercise and results screens stands out from its ground by 4.5 : 1 or more,
// and the screens as drawn write no other colour on those grounds: inside the statement box in
// each phase, only its ground and the inks the table gives it; inside each mark, its ground and
// its letter; on the results' grey no dark grey text (its shadow aside).
TEST_F(Screens, EveryExerciseTextStandsOutFromItsGroundByFourAndAHalf) {
  EXPECT_NEAR(Contrast(gfx::colour::kGreen, gfx::colour::kGrey), 1.34, 0.01);  // the measure itself
  EXPECT_NEAR(Contrast(gfx::colour::kBlack, gfx::colour::kWhite), 21.0, 0.01);
  for (const desafios::TextInk& t : desafios::kTextInks) EXPECT_GE(Contrast(t.ink, t.ground), 4.5) << t.what;
  for (const words::screens::MarkWords& m : words::screens::kMarks) {
    EXPECT_GE(Contrast(m.ink, m.ground), 4.5) << m.letter;
  }

  using desafios::ExercisePhase;
  const desafios::TaskLines lines{"DESAFIO 1 DE 6", "MONTE AXB COM A = ( 2 ; 7 ) E B = ( 3 ; 9 )",
                                  "AS SETAS AJUSTAM A E B; ESPAcO MOSTRA E ENTER CONFERE",
                                  "DICA: A E B ESTmO TROCADOS"};
  for (const ExercisePhase phase :
       {ExercisePhase::Task, ExercisePhase::Hint, ExercisePhase::Right, ExercisePhase::Answer}) {
    g.ClearScreen();
    desafios::DrawTaskBox(g, lines, phase);
    const int ground = g.Pixel(words::screens::kTaskBoxLeft + 3, words::screens::kTaskBoxTop + 3);
    std::set<int> allowed{ground};
    for (const desafios::TextInk& t : desafios::kTextInks) {
      if (t.ground == ground) allowed.insert(t.ink);
    }
    const std::set<int> seen = ColoursIn(words::screens::kTaskBoxLeft + 2, words::screens::kTaskBoxTop + 2,
                                         words::screens::kTaskBoxRight - 2, words::screens::kTaskBoxBottom - 2);
    EXPECT_TRUE(std::includes(allowed.begin(), allowed.end(), seen.begin(), seen.end()))
        << "phase " << static_cast<int>(phase) << ": a colour the table does not give the ground " << ground;
    EXPECT_GT(seen.size(), 3U);
  }

  std::vector<desafios::TaskRecord> records(3);
  records[1].outcome = desafios::Outcome::AfterHint;
  records[2].outcome = desafios::Outcome::Wrong;
  g.ClearScreen();
  desafios::DrawResults(g, records, 3, 42, desafios::HintCredit::Half, "Bia");
  for (std::size_t i = 0; i < records.size(); ++i) {
    const words::screens::MarkWords& m = words::screens::kMarks[static_cast<std::size_t>(records[i].outcome)];
    const int x = words::screens::kResultsTextLeft + 36 * static_cast<int>(i);
    EXPECT_EQ(ColoursIn(x + 1, 165 + 14, x + 23, 165 + 30), (std::set<int>{m.ground, m.ink})) << i;
  }
  // Dark grey only in the heading's rows, as its shadow.
  for (int y = 0; y < gfx::kScreenHeight; ++y) {
    for (int x = 0; x < desafios::kResultCodeArea.x; ++x) {
      if (y < 30 || y > 46) {
        ASSERT_NE(g.Pixel(x, y), gfx::colour::kDarkGrey) << x << ", " << y;
      }
    }
  }
}

// The pair a member task asks about shows as much of its mark on an axis as anywhere else.
TEST_F(Screens, APairOnAnAxisIsAsVisibleAsAnyOther) {
  const auto changed = [this](std::array<int, 2> pair) {
    activity::ActivityState a;
    g.ClearScreen();
    activity::DrawActivityScreen(g, a);
    const std::vector<std::uint8_t> before = g.Screen().Pixels();
    desafios::DrawPairMark(g, pair);
    const std::vector<std::uint8_t>& after = g.Screen().Pixels();
    long long n = 0;
    for (std::size_t i = 0; i < before.size(); ++i) n += before[i] != after[i];
    return n;
  };
  const long long inside = changed({5, 5});
  EXPECT_GT(inside, 15);
  for (const std::array<int, 2> pair : {std::array<int, 2>{0, 5}, {5, 0}, {0, 0}, {26, 18}}) {
    EXPECT_EQ(changed(pair), inside) << pair[0] << ", " << pair[1];
  }
}

// A name is written in the font's own coding, whatever the pupil typed.
TEST(ScreenName, WritesTheNameInTheFontsCoding) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"Bia", "BIA"},
      {"Conceição", "CONCEIcmO"},
      {"JOÃO 7", "JOmO 7"},
      {"Zoë Müller", "ZOE MULLER"},
      {"ana-júlia", "ANA#JuLIA"},
      {"Lu, 5º", "LU; 5"},
      {"  Lu  ", "LU"},
      {"a&b", "A B"},
      {"\xc2\xbf", ""},  // a sign the font lacks
      {"", ""},
  };
  for (const auto& [typed, shown] : cases) EXPECT_EQ(desafios::ScreenName(typed), shown) << typed;
}

}  // namespace
}  // namespace vortana::shell
