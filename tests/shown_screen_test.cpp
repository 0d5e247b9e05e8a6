// The picture a live backend keeps of the screen: what changed is converted, and the rectangle it
// reports is all a canvas needs to repaint to show the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <random>
#include <string>
#include <vector>

#include "gfx/host/shown_screen.hpp"

namespace vortana::gfx {
namespace {

// Distinct words, so that a pixel converted through the wrong index shows.
constexpr PixelPalette kPalette = [] {
  PixelPalette p{};
  // Entry i repeats i in its three low bytes under a fixed top byte, so entry 10 is 0xA50A0A0A.
  // Even entry 0 is not zero, which keeps a converted black pixel apart from a zeroed word.
  for (std::uint32_t i = 0; i < 16; ++i) p[i] = 0xA5000000U | (i * 0x010101U);
  return p;
}();

// Converts the whole screen without regard to what changed, as the reference for the picture that
// ShownScreen updates piece by piece.
std::vector<std::uint32_t> Converted(const Framebuffer& screen) {
  std::vector<std::uint32_t> out;
  for (const std::uint8_t index : screen.Pixels()) out.push_back(kPalette[index]);
  return out;
}

// A canvas that is only ever repainted with the rectangles the picture reports.
struct Canvas {
  // Starts in colour 0 because the picture reports no rectangle for a screen still black; any
  // other start would leave untouched pixels wrong for good.
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kScreenPixels, kPalette[0]);

  // The bounds are checked before any pixel is copied, so a bad rectangle cannot index past the
  // vector. A failed ASSERT leaves only this function; the calling test goes on.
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

// The expected rectangles stand in the order they must be reported, from left to right.
struct RectCase {
  std::string what;
  std::vector<Dot> dots;
  std::vector<PixelRect> expected;
};

TEST(ShownScreen, ReportsTheRectanglesOfWholeGroupsOfEightColumnsThatHoldTheChanges) {
  // Columns are widened to multiples of 8 while rows stay exact. In the slanted run, x 60 to 130
  // becomes 56 to 136, a width of 80, and y 30 to 40 gives 11 rows. Blocks are 64 columns wide,
  // ten to a row, so at most five can change without two being neighbours.
  const std::vector<RectCase> cases = {
      {"top left pixel", {{0, 0, 15}}, {{0, 0, 8, 1}}},
      {"bottom right pixel", {{639, 349, 4}}, {{632, 349, 8, 1}}},
      {"two pixels across a group edge", {{7, 5, 1}, {8, 5, 2}}, {{0, 5, 16, 1}}},
      {"two pixels across a block edge", {{63, 1, 3}, {64, 1, 3}}, {{56, 1, 16, 1}}},
      {"two distant pixels: two rectangles", {{100, 10, 9}, {500, 200, 14}}, {{96, 10, 8, 1}, {496, 200, 8, 1}}},
      {"the first and the last column of one row", {{0, 77, 7}, {639, 77, 7}}, {{0, 77, 8, 1}, {632, 77, 8, 1}}},
      // Neighbouring blocks make one area, from its leftmost to its rightmost change, over all its rows.
      {"a slanted run over two neighbouring blocks", {{70, 30, 2}, {60, 31, 2}, {130, 40, 2}}, {{56, 30, 80, 11}}},
      {"the two areas beside the title's plate",
       {{1, 171, 14}, {100, 220, 14}, {172, 282, 3}, {480, 200, 14}, {560, 250, 14}, {638, 171, 3}},
       {{0, 171, 176, 112}, {480, 171, 160, 80}}},
      {"every other block: the most areas",
       {{0, 0, 1}, {128, 1, 1}, {256, 2, 1}, {384, 3, 1}, {512, 4, 1}},
       {{0, 0, 8, 1}, {128, 1, 8, 1}, {256, 2, 8, 1}, {384, 3, 8, 1}, {512, 4, 8, 1}}},
  };
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new picture and a new screen for each case, so that the dots are the only difference the
    // first Update can find.
    ShownScreen shown(kPalette);
    Framebuffer screen;
    for (const Dot& d : c.dots) screen.Set(d.x, d.y, d.colour);
    const std::span<const PixelRect> areas = shown.Update(screen);
    // Fatal on a mismatch, since the loop below indexes both lists by the same i.
    ASSERT_EQ(areas.size(), c.expected.size());
    for (std::size_t i = 0; i < areas.size(); ++i) {
      EXPECT_EQ(areas[i].x, c.expected[i].x) << "area " << i;
      EXPECT_EQ(areas[i].y, c.expected[i].y) << "area " << i;
      EXPECT_EQ(areas[i].width, c.expected[i].width) << "area " << i;
      EXPECT_EQ(areas[i].height, c.expected[i].height) << "area " << i;
    }
    const std::vector<std::uint32_t> want = Converted(screen);
    EXPECT_TRUE(std::equal(want.begin(), want.end(), shown.Pixels())) << "the picture is not the screen";
    // Comes last because the areas are a span, which owns nothing: they are read before Update
    // runs again.
    EXPECT_TRUE(shown.Update(screen).empty()) << "nothing changed since";
  }
}

TEST(ShownScreen, StartsAsABlackScreenAndNoticesAPixelPaintedBack) {
  ShownScreen shown(kPalette);
  Framebuffer screen;
  EXPECT_TRUE(shown.Update(screen).empty()) << "a new canvas already shows colour 0";
  screen.Fill(7);
  const std::span<const PixelRect> all = shown.Update(screen);
  ASSERT_EQ(all.size(), 1U);
  EXPECT_EQ(all[0].width * all[0].height, kScreenPixels);
  screen.Set(320, 175, 0);
  // This Update has to come between the two Set calls. Without it the pixel would be 7 again
  // before the picture ever saw the 0, and there would be nothing to report.
  ASSERT_FALSE(shown.Update(screen).empty());
  screen.Set(320, 175, 7);  // back to what it was two updates ago
  const std::span<const PixelRect> back = shown.Update(screen);
  ASSERT_EQ(back.size(), 1U);
  EXPECT_EQ(back[0].y, 175);
  EXPECT_EQ(shown.Pixels()[175 * kScreenWidth + 320], kPalette[7]);
}

TEST(ShownScreen, ACanvasRepaintedOnlyInTheReportedRectanglesAlwaysShowsTheScreen) {
  ShownScreen shown(kPalette);
  Canvas canvas;
  Framebuffer screen;
  // The fixed seed repeats the same numbers on each run, so a failing round can be run again.
  std::mt19937 random(16);
  for (int round = 0; round < 200; ++round) {
    // Points here and there, now and then a whole row, a column or a block, as the program draws.
    const int dots = static_cast<int>(random() % 40);
    for (int i = 0; i < dots; ++i) {
      // C++ leaves the order of these three calls open, so another compiler may draw other points
      // from the same seed.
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
    // Comes after the points and lines and so covers them: round 0, where all three conditions
    // hold, ends as one plain colour.
    if (round % 31 == 0) screen.Fill(static_cast<std::uint8_t>(random() % 16));
    // The canvas is kept from round to round, so a change left out of the rectangles shows up in
    // the comparison below.
    for (const PixelRect& r : shown.Update(screen)) canvas.Paint(shown, r);
    ASSERT_EQ(canvas.pixels, Converted(screen)) << "round " << round;
  }
}

}  // namespace
}  // namespace vortana::gfx
