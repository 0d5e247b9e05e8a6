// The fast paths of the graphics layer against their plain definitions. The flood fill paints
// exactly the pixels 4-connected to the pen through pixels that are not of the border colour,
// whatever the picture: checked against a breadth-first search on random pictures of lines,
// boxes and noise, and on the cases where the colours coincide. A line plots, for every step
// along its major axis, the minor coordinate (2 i |minor span| + steps) / (2 steps) away. Pen
// moves read ahead from a table draw what the same DRAW strings draw.
#include <gtest/gtest.h>

#include <array>

#include <cstdlib>
#include <deque>
#include <random>
#include <string>
#include <string_view>

#include "gfx/graphics.hpp"
#include "gfx/headless/headless_platform.hpp"

namespace vortana::gfx {
namespace {

// What a fill from (x, y) must leave on `screen`.
std::vector<std::uint8_t> ReferenceFill(std::vector<std::uint8_t> screen, int x, int y, std::uint8_t a,
                                        std::uint8_t b) {
  auto at = [&](int px, int py) -> std::uint8_t& { return screen[static_cast<std::size_t>(py * kScreenWidth + px)]; };
  if (at(x, y) == b) return screen;
  std::vector<bool> seen(kScreenPixels, false);
  std::deque<std::pair<int, int>> todo{{x, y}};
  seen[static_cast<std::size_t>(y * kScreenWidth + x)] = true;
  while (!todo.empty()) {
    const auto [cx, cy] = todo.front();
    todo.pop_front();
    at(cx, cy) = a;
    const int next[4][2] = {{cx - 1, cy}, {cx + 1, cy}, {cx, cy - 1}, {cx, cy + 1}};
    for (const auto& [nx, ny] : next) {
      if (!Framebuffer::Contains(nx, ny)) continue;
      const auto i = static_cast<std::size_t>(ny * kScreenWidth + nx);
      if (seen[i] || at(nx, ny) == b) continue;
      seen[i] = true;
      todo.push_back({nx, ny});
    }
  }
  return screen;
}

// A random picture: boxes, lines and sprinkled pixels in a few colours, `border` among them.
void Scribble(Graphics& g, std::mt19937& rng, int border) {
  auto coord = [&](int n) { return static_cast<float>(std::uniform_int_distribution<int>(-20, n + 20)(rng)); };
  auto colour = [&] {
    return std::uniform_int_distribution<int>(0, 3)(rng) == 0 ? std::uniform_int_distribution<int>(0, 15)(rng) : border;
  };
  const int shapes = std::uniform_int_distribution<int>(0, 60)(rng);
  for (int i = 0; i < shapes; ++i) {
    switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
      case 0: g.DrawLine(coord(640), coord(350), coord(640), coord(350), colour()); break;
      case 1:
        g.DrawEllipse(coord(640), coord(350), static_cast<float>(std::uniform_int_distribution<int>(1, 200)(rng)),
                      colour());
        break;
      case 2: {
        const float x = coord(640), y = coord(350), w = coord(200), h = coord(120);
        const int c = colour();
        g.DrawLine(x, y, x + w, y, c);
        g.DrawLine(x + w, y, x + w, y + h, c);
        g.DrawLine(x + w, y + h, x, y + h, c);
        g.DrawLine(x, y + h, x, y, c);
        break;
      }
      default: {
        const int dots = std::uniform_int_distribution<int>(0, 3000)(rng);
        for (int d = 0; d < dots; ++d) g.PlotPoint(coord(640), coord(350), colour());
      }
    }
  }
}

TEST(FloodFill, PaintsExactlyTheConnectedRegionOnRandomPictures) {
  std::mt19937 rng(20240611);
  HeadlessPlatform platform({});
  for (int round = 0; round < 300; ++round) {
    Graphics g(platform);
    const int border = std::uniform_int_distribution<int>(0, 15)(rng);
    // Now and then the fill colour is the border colour or the colour already under the pen.
    const int fill = round % 7 == 0 ? border : std::uniform_int_distribution<int>(0, 15)(rng);
    if (round % 3 == 0) g.Draw(std::string("c").append(std::to_string(std::uniform_int_distribution<int>(0, 15)(rng))));
    Scribble(g, rng, border);
    const int x = std::uniform_int_distribution<int>(0, kScreenWidth - 1)(rng);
    const int y = std::uniform_int_distribution<int>(0, kScreenHeight - 1)(rng);
    const std::vector<std::uint8_t> before = g.Screen().Pixels();
    const auto colourUnderPen = static_cast<int>(before[static_cast<std::size_t>(y * kScreenWidth + x)]);
    g.PlotPoint(static_cast<float>(x), static_cast<float>(y), round % 5 == 0 ? fill : colourUnderPen);
    const std::vector<std::uint8_t> seeded = g.Screen().Pixels();
    g.Draw("p=,=", {static_cast<std::int16_t>(fill), static_cast<std::int16_t>(border)});
    ASSERT_EQ(g.Screen().Pixels(),
              ReferenceFill(seeded, x, y, static_cast<std::uint8_t>(fill), static_cast<std::uint8_t>(border)))
        << "round " << round << ": fill " << fill << " border " << border << " from (" << x << ", " << y << ")";
  }
}

TEST(FloodFill, EdgeCasesOfThePenAndTheScreen) {
  HeadlessPlatform platform({});
  struct Case {
    int x, y, fill, border;
  };
  for (const Case c :
       {Case{0, 0, 3, 15}, Case{639, 349, 3, 15}, Case{639, 0, 0, 15}, Case{0, 349, 15, 15}, Case{5, 5, 7, 0}}) {
    Graphics g(platform);
    g.DrawLine(0, 200, 639, 100, 15);  // splits the screen in two
    g.DrawLine(300, 0, 300, 349, 15);
    g.PlotPoint(static_cast<float>(c.x), static_cast<float>(c.y), 1);
    const std::vector<std::uint8_t> seeded = g.Screen().Pixels();
    g.Draw("p=,=", {static_cast<std::int16_t>(c.fill), static_cast<std::int16_t>(c.border)});
    EXPECT_EQ(g.Screen().Pixels(),
              ReferenceFill(seeded, c.x, c.y, static_cast<std::uint8_t>(c.fill), static_cast<std::uint8_t>(c.border)))
        << "from (" << c.x << ", " << c.y << ")";
  }
  // The pen off screen or on a border pixel: nothing changes.
  Graphics g(platform);
  g.PlotPoint(-1, 10, 2);
  g.Draw("p4,15");
  g.PlotPoint(10, 10, 15);
  g.Draw("p4,15");
  std::vector<std::uint8_t> expected(kScreenPixels, 0);
  expected[10 * kScreenWidth + 10] = 15;
  EXPECT_EQ(g.Screen().Pixels(), expected);
}

// Every pixel of the line from (x1, y1) to (x2, y2), computed step by step from the definition.
void ReferenceLine(std::vector<std::uint8_t>& screen, long long x1, long long y1, long long x2, long long y2,
                   std::uint8_t c) {
  const long long dx = x2 - x1, dy = y2 - y1;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const long long steps = xMajor ? std::llabs(dx) : std::llabs(dy);
  const long long span = xMajor ? dy : dx;
  const long long sign = (xMajor ? dx : dy) < 0 ? -1 : 1;
  for (long long i = 0; i <= steps; ++i) {
    long long offset = steps == 0 ? 0 : (2 * i * std::llabs(span) + steps) / (2 * steps);
    if (span < 0) offset = -offset;
    const long long x = xMajor ? x1 + sign * i : x1 + offset;
    const long long y = xMajor ? y1 + offset : y1 + sign * i;
    if (Framebuffer::Contains(x, y)) screen[static_cast<std::size_t>(y * kScreenWidth + x)] = c;
  }
}

TEST(Lines, EveryPixelAsDefinedOnAndOffTheScreen) {
  std::mt19937 rng(77);
  HeadlessPlatform platform({});
  Graphics g(platform);
  std::vector<std::uint8_t> expected(kScreenPixels, 0);
  auto coordinate = [&](int size) {
    switch (std::uniform_int_distribution<int>(0, 9)(rng)) {
      case 0: return std::uniform_int_distribution<long long>(-200000, 200000)(rng);  // far away
      case 1: return std::uniform_int_distribution<long long>(-40, -1)(rng);
      default: return std::uniform_int_distribution<long long>(0, size + 40)(rng);
    }
  };
  for (int n = 0; n < 4000; ++n) {
    const long long x1 = coordinate(640), y1 = coordinate(350), x2 = coordinate(640);
    // Every fourth line is a row, which has a path of its own; so have lines that stay on the
    // screen, which most of these do.
    const long long y2 = n % 4 == 0 ? y1 : coordinate(350);
    const auto c = static_cast<std::uint8_t>(n % 16);
    g.DrawLine(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2), static_cast<float>(y2), c);
    ReferenceLine(expected, x1, y1, x2, y2, c);
    if (n % 200 == 0) {
      ASSERT_EQ(g.Screen().Pixels(), expected) << "line " << n;
    }
  }
  EXPECT_EQ(g.Screen().Pixels(), expected);
  // Pen moves of the drawing language go through the same lines.
  g.PlotPoint(100, 100, 3);
  g.Draw("c9 e37 r1 f300 g5 l700 h2 u9");
  expected[100 * kScreenWidth + 100] = 3;
  long long x = 100, y = 100;
  for (const auto& [mx, my] : {std::pair{37, -37}, {1, 0}, {300, 300}, {-5, 5}, {-700, 0}, {-2, -2}, {0, -9}}) {
    ReferenceLine(expected, x, y, x + mx, y + my, 9);
    x += mx;
    y += my;
  }
  EXPECT_EQ(g.Screen().Pixels(), expected);
}

// Pen moves read ahead from a table draw what the drawing language draws from the same strings,
// at every scale: letters of either case, blanks anywhere, leading zeros, an empty string.
TEST(Moves, ATableOfMovesDrawsWhatItsStringsDraw) {
  constexpr std::array<std::string_view, 5> kStrings{"r3 d4 l3 u4", " h1 u5 d5 f1 r2 e1 u5", "R 1 2 E03 g0", "",
                                                     "u127"};
  constexpr MoveTable<MoveCountOf(kStrings), kStrings.size()> kTable(kStrings);
  static_assert(MoveCountOf(kStrings) == 4 + 7 + 3 + 0 + 1);
  for (std::size_t i = 0; i < kStrings.size(); ++i) {
    for (const int scale : {4, 8, 12, 3}) {
      HeadlessPlatform platform({});
      Graphics byString(platform), byTable(platform);
      for (Graphics* g : {&byString, &byTable}) {
        g->PlotPoint(300, 200, 2);
        g->SetDrawColour(5);
        g->SetDrawScale(scale);
      }
      byString.Draw(kStrings[i]);
      byTable.Strokes(kTable[i]);
      EXPECT_EQ(byTable.Screen().Pixels(), byString.Screen().Pixels()) << kStrings[i] << " at scale " << scale;
      EXPECT_EQ(byTable.PenPosition().x, byString.PenPosition().x) << kStrings[i];
      EXPECT_EQ(byTable.PenPosition().y, byString.PenPosition().y) << kStrings[i];
    }
  }
}

}  // namespace
}  // namespace vortana::gfx
