// The flood fill paints exactly the pixels 4-connected to the pen through pixels that are not of
// the border colour, whatever the picture: checked against a plain breadth-first search on
// random pictures of lines, boxes and noise, and on the cases where the colours coincide.
#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>

#include "gfx/graphics.hpp"
#include "gfx/headless/headless_platform.hpp"

namespace vortana::gfx {
namespace {

// What a fill from (x, y) must leave on `screen`.
std::vector<std::uint8_t> ReferenceFill(std::vector<std::uint8_t> screen, int x, int y, std::uint8_t a, std::uint8_t b) {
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
  auto colour = [&] { return std::uniform_int_distribution<int>(0, 3)(rng) == 0 ? std::uniform_int_distribution<int>(0, 15)(rng) : border; };
  const int shapes = std::uniform_int_distribution<int>(0, 60)(rng);
  for (int i = 0; i < shapes; ++i) {
    switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
      case 0: g.DrawLine(coord(640), coord(350), coord(640), coord(350), colour()); break;
      case 1: g.DrawEllipse(coord(640), coord(350), static_cast<float>(std::uniform_int_distribution<int>(1, 200)(rng)), colour()); break;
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
    if (round % 3 == 0) g.Draw("c" + std::to_string(std::uniform_int_distribution<int>(0, 15)(rng)));
    Scribble(g, rng, border);
    const int x = std::uniform_int_distribution<int>(0, kScreenWidth - 1)(rng);
    const int y = std::uniform_int_distribution<int>(0, kScreenHeight - 1)(rng);
    const std::vector<std::uint8_t> before = g.Screen().Pixels();
    const auto colourUnderPen = static_cast<int>(before[static_cast<std::size_t>(y * kScreenWidth + x)]);
    g.PlotPoint(static_cast<float>(x), static_cast<float>(y), round % 5 == 0 ? fill : colourUnderPen);
    const std::vector<std::uint8_t> seeded = g.Screen().Pixels();
    g.Draw("p=,=", {static_cast<std::int16_t>(fill), static_cast<std::int16_t>(border)});
    ASSERT_EQ(g.Screen().Pixels(), ReferenceFill(seeded, x, y, static_cast<std::uint8_t>(fill), static_cast<std::uint8_t>(border)))
        << "round " << round << ": fill " << fill << " border " << border << " from (" << x << ", " << y << ")";
  }
}

TEST(FloodFill, EdgeCasesOfThePenAndTheScreen) {
  HeadlessPlatform platform({});
  struct Case {
    int x, y, fill, border;
  };
  for (const Case c : {Case{0, 0, 3, 15}, Case{639, 349, 3, 15}, Case{639, 0, 0, 15}, Case{0, 349, 15, 15}, Case{5, 5, 7, 0}}) {
    Graphics g(platform);
    g.DrawLine(0, 200, 639, 100, 15);  // splits the screen in two
    g.DrawLine(300, 0, 300, 349, 15);
    g.PlotPoint(static_cast<float>(c.x), static_cast<float>(c.y), 1);
    const std::vector<std::uint8_t> seeded = g.Screen().Pixels();
    g.Draw("p=,=", {static_cast<std::int16_t>(c.fill), static_cast<std::int16_t>(c.border)});
    EXPECT_EQ(g.Screen().Pixels(), ReferenceFill(seeded, c.x, c.y, static_cast<std::uint8_t>(c.fill), static_cast<std::uint8_t>(c.border)))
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

}  // namespace
}  // namespace vortana::gfx
