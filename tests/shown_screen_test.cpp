// The picture a live backend keeps of the screen: what changed is converted, and the rectangle it
// reports is all a canvas needs to repaint to show the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "gfx/host/shown_screen.hpp"

namespace vortana::gfx {
namespace {

// Distinct words, so that a pixel converted through the wrong index shows.
constexpr PixelPalette kPalette = [] {
  PixelPalette p{};
  for (std::uint32_t i = 0; i < 16; ++i) p[i] = 0xA5000000U | (i * 0x010101U);
  return p;
}();

std::vector<std::uint32_t> Converted(const Framebuffer& screen) {
  std::vector<std::uint32_t> out;
  for (const std::uint8_t index : screen.Pixels()) out.push_back(kPalette[index]);
  return out;
}

// A canvas that is only ever repainted with the rectangles the picture reports.
struct Canvas {
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kScreenPixels, kPalette[0]);

  void Paint(const ShownScreen& shown, const PixelRect& r) {
    ASSERT_GE(r.x, 0);
    ASSERT_GE(r.y, 0);
    ASSERT_GT(r.width, 0);
    ASSERT_GT(r.height, 0);
    ASSERT_LE(r.x + r.width, kScreenWidth);
    ASSERT_LE(r.y + r.height, kScreenHeight);
    for (int y = r.y; y < r.y + r.height; ++y) {
      for (int x = r.x; x < r.x + r.width; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x);
        pixels[i] = shown.Pixels()[i];
      }
    }
  }
};

struct Dot {
  int x;
  int y;
  std::uint8_t colour;
};

struct RectCase {
  std::string what;
  std::vector<Dot> dots;
  PixelRect expected;
};

TEST(ShownScreen, ReportsTheRectangleOfWholeGroupsOfEightColumnsThatHoldsTheChanges) {
  const std::vector<RectCase> cases = {
      {"top left pixel", {{0, 0, 15}}, {0, 0, 8, 1}},
      {"bottom right pixel", {{639, 349, 4}}, {632, 349, 8, 1}},
      {"two pixels across a group edge", {{7, 5, 1}, {8, 5, 2}}, {0, 5, 16, 1}},
      {"two pixels across a block edge", {{63, 1, 3}, {64, 1, 3}}, {56, 1, 16, 1}},
      {"two distant pixels", {{100, 10, 9}, {500, 200, 14}}, {96, 10, 408, 191}},
      {"the first and the last column of one row", {{0, 77, 7}, {639, 77, 7}}, {0, 77, 640, 1}},
  };
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.what);
    ShownScreen shown(kPalette);
    Framebuffer screen;
    for (const Dot& d : c.dots) screen.Set(d.x, d.y, d.colour);
    const std::optional<PixelRect> r = shown.Update(screen);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->x, c.expected.x);
    EXPECT_EQ(r->y, c.expected.y);
    EXPECT_EQ(r->width, c.expected.width);
    EXPECT_EQ(r->height, c.expected.height);
    const std::vector<std::uint32_t> want = Converted(screen);
    EXPECT_TRUE(std::equal(want.begin(), want.end(), shown.Pixels())) << "the picture is not the screen";
    EXPECT_FALSE(shown.Update(screen).has_value()) << "nothing changed since";
  }
}

TEST(ShownScreen, StartsAsABlackScreenAndNoticesAPixelPaintedBack) {
  ShownScreen shown(kPalette);
  Framebuffer screen;
  EXPECT_FALSE(shown.Update(screen).has_value()) << "a new canvas already shows colour 0";
  screen.Fill(7);
  const std::optional<PixelRect> all = shown.Update(screen);
  ASSERT_TRUE(all.has_value());
  EXPECT_EQ(all->width * all->height, kScreenPixels);
  screen.Set(320, 175, 0);
  ASSERT_TRUE(shown.Update(screen).has_value());
  screen.Set(320, 175, 7);  // back to what it was two updates ago
  const std::optional<PixelRect> back = shown.Update(screen);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->y, 175);
  EXPECT_EQ(shown.Pixels()[175 * kScreenWidth + 320], kPalette[7]);
}

TEST(ShownScreen, ACanvasRepaintedOnlyInTheReportedRectanglesAlwaysShowsTheScreen) {
  ShownScreen shown(kPalette);
  Canvas canvas;
  Framebuffer screen;
  std::mt19937 random(16);
  for (int round = 0; round < 200; ++round) {
    // Points here and there, now and then a whole row, a column or a block, as the program draws.
    const int dots = static_cast<int>(random() % 40);
    for (int i = 0; i < dots; ++i) {
      screen.Set(static_cast<int>(random() % kScreenWidth), static_cast<int>(random() % kScreenHeight),
                 static_cast<std::uint8_t>(random() % 16));
    }
    if (round % 17 == 0) {
      const int y = static_cast<int>(random() % kScreenHeight);
      for (int x = 0; x < kScreenWidth; ++x) screen.Set(x, y, static_cast<std::uint8_t>(round % 16));
    }
    if (round % 23 == 0) {
      const int x = static_cast<int>(random() % kScreenWidth);
      for (int y = 0; y < kScreenHeight; ++y) screen.Set(x, y, static_cast<std::uint8_t>(round % 16));
    }
    if (round % 31 == 0) screen.Fill(static_cast<std::uint8_t>(random() % 16));
    if (const std::optional<PixelRect> r = shown.Update(screen)) canvas.Paint(shown, *r);
    ASSERT_EQ(canvas.pixels, Converted(screen)) << "round " << round;
  }
}

}  // namespace
}  // namespace vortana::gfx
