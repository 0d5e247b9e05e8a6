// The lettering: the small stroke font and its text renderer, the axis digits and the big
// filled title letters, checked on the framebuffer of the headless backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <deque>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/graphics.hpp"
#include "gfx/headless/headless_platform.hpp"
#include "lettering/axis_digit_font.hpp"
#include "lettering/axis_digits.hpp"
#include "lettering/big_font.hpp"
#include "lettering/big_letters.hpp"
#include "lettering/lettering.hpp"
#include "lettering/small_font.hpp"
#include "lettering/text_renderer.hpp"
#include "tests/support/screen_scan.hpp"

namespace vortana::lettering {
namespace {

using testing_support::Box;
using testing_support::CountColour;
using testing_support::LitBox;

// Identity table: index i draws in colour i, so a test that asks for index 4 can look for colour
// 4. The big letter passes overwrite entries 1 and 2, which is why tests that draw several letters
// build a new table before each one.
ColourTables FreshColours() {
  ColourTables colours;
  for (std::size_t i = 0; i < colours.ColorMap.size(); ++i) colours.ColorMap[i] = static_cast<int>(i);
  return colours;
}

// GoogleTest builds a new fixture object for every TEST_F, so screen, pen, scale and colour table
// don't carry over from one test to the next. Inside a test they do, hence the ClearScreen calls
// in the loops.
class LetteringTest : public ::testing::Test {
 protected:
  // Draws `text` the way the screens do: the DRAW scale set to `scale` around the call, the
  // colour looked up in the colour table.
  void Text(std::string_view text, int x, int y, int scale = 4, int colourIndex = 15) {
    // DrawText takes its size as a unit in pixels, which is scale / 4: scales 4, 8 and 12 give
    // units 1, 2 and 3. The division is integral, so pass a multiple of 4; 6 would set DRAW scale
    // 6 but ask for unit 1.
    g.Draw("s=", {static_cast<std::int16_t>(scale)});
    DrawText(g, text, x, y, colours.ColorMap[static_cast<std::size_t>(colourIndex)], scale / 4);
    g.Draw("s4");
  }

  // Must stay declared before g: members are built in declaration order, and g takes the platform
  // in its initializer.
  gfx::HeadlessPlatform platform{gfx::ParseKeyScript(""), 1};
  gfx::Graphics g{platform};
  ColourTables colours = FreshColours();
};

// ---- small font -----------------------------------------------------------------------------

// The whole font at one pixel per unit, 16 cells to a line. Each picture spans font rows -10 to
// +2 and the columns from one unit left of the first cell.
struct FontLine {
  std::string_view text;
  std::string_view picture;
};
// The texts hold 16 + 16 + 16 + 13 + 1 = 62 codes. Trailing dots and trailing blank rows may be
// left out of a picture, since the test pads what is missing. A new glyph needs a cell here and an
// entry in kExtents, because both tests compare their number of codes with the size of SmallFont.
constexpr FontLine kFontPictures[] = {
    {"#'()+.0123456789", R"(


..........#........#.......#
.........#........#.........#.....................###......#......###.....###.......#....#####.....##....#####....###.....###
.................#...........#...................#...#....##.....#...#...#...#.....##....#........#......#...#...#...#...#...#
.................#...........#.....#.............#...#...#.#.........#.......#....#.#....#.......#...........#...#...#...#...#
.................#...........#.....#.............#...#.....#........#......##....#..#....####....####.......#.....###....#...#
.#####...........#...........#...#####...........#...#.....#.......#.........#..######.......#...#...#.....#.....#...#....####
.................#...........#.....#.............#...#.....#......#..........#......#........#...#...#....#......#...#.......#
..................#.........#......#.....##......#...#.....#.....#...#...#...#......#....#...#...#...#....#......#...#......#
...................#.......#.............##.......###....#####...#####....###......###....###.....###.....#.......###.....##


)"},
    {":;<=>ABCDEFGHIJK", R"(




..................#..................#....###....####.....###....####....#####...#####....###....#...#...#####.....###...#..#
...................#................#....#...#...#...#...#...#...#...#...#.......#.......#...#...#...#.....#........#....#.#
.##.................#....#####.....#.....#...#...#...#...#.......#...#...#.......#.......#.......#...#.....#........#....##
.##..................#............#......#####...####....#.......#...#...###.....###.....#..##...#####.....#........#....#
....................#..............#.....#...#...#...#...#.......#...#...#.......#.......#...#...#...#.....#.....#..#....##
.##................#.....#####......#....#...#...#...#...#...#...#...#...#.......#.......#...#...#...#.....#.....#..#....#.#
.##........#......#..................#...#...#...####.....###....####....#####...#........####...#...#...#####...###.....#..#
...........#
..........#
)"},
    {"LMNOPQRSTUVWXYZ[", R"(


.........................................................................................................................###
.........................................................................................................................#
.#.......#...#...#...#....###....####.....###....####.....####...#####...#...#...#...#...#...#...#...#...#...#...#####...#
.#.......#...#...#...#...#...#...#...#...#...#...#...#...#.........#.....#...#...#...#...#...#...#...#...#...#.......#...#
.#.......##.##...##..#...#...#...#...#...#...#...#...#...#.........#.....#...#...#...#...#...#....#.#....#...#......#....#
.#.......#.#.#...#.#.#...#...#...####....#...#...####.....###......#.....#...#...#...#...#.#.#.....#......#.#......#.....#
.#.......#...#...#..##...#...#...#.......#...#...#..#........#.....#.....#...#...#...#...##.##....#.#......#......#......#
.#.......#...#...#...#...#...#...#.......#.#.#...#...#.......#.....#.....#...#....#.#....#...#...#...#.....#.....#.......#
..####...#...#...#...#....###....#........###....#...#...####......#......###......#.....#...#...#...#....###....#####...#
.............................................#...........................................................................###

)"},
    {"]abceimnopu{}", R"(

............#.....#.................#...............................#...............#.....##.......##
...###.....#.......#...............#..............###.....###......#...............#.....#...........#
.....#...................................................................................#...........#
.....#....###.....###.....###....#####.....#......###.....###.....###.....###....#...#...#...........#
.....#...#...#...#...#...#...#...#...............#...#...#...#...#...#...#.......#...#...#...........#
.....#...#...#...#...#...#.......#........##.....#...#...#...#...#...#...#.......#...#..#.............#
.....#...#####...#####...#.......###.......#.....#####...#...#...#...#....##.....#...#...#...........#
.....#...#...#...#...#...#.......#.........#.....#...#...#...#...#...#...#.......#...#...#...........#
.....#...#...#...#...#...#...#...#.........#.....#...#...#...#...#...#...#.......#...#...#...........#
.....#...#...#...#...#....###....#####....###....#...#....###.....###.....###.....###....#...........#
...###.....................#..............................................................##.......##
..........................#
)"},
    {"?", R"(




..###
.#...#
....#
...#

...##
...##
)"},
};

// Builds two texts of 13 rows by 128 columns, one from the stored picture and one from the
// framebuffer, and compares them whole, so a failure prints both pictures and shows which strokes
// moved.
TEST_F(LetteringTest, EveryGlyphAtOnePixelPerUnitMatchesItsPicture) {
  std::string all;
  for (const FontLine& line : kFontPictures) {
    g.ClearScreen();
    // Origin x = 1 keeps column 0 for strokes one unit left of the first cell, and baseline y = 10
    // puts font row -10 on screen row 0 and font row +2 on row 12. Sixteen cells of 8 pixels make
    // the 128 columns.
    Text(line.text, 1, 10);
    std::string expected;
    std::string actual;
    // The raw string begins with the line break after its opening bracket; substr(1) drops it so
    // that the first line read is font row -10.
    std::istringstream rows{std::string(line.picture.substr(1))};
    std::string row;
    for (int y = 0; y < 13; ++y) {
      // The picture of "?" ends after 11 rows. The next read finds nothing and empties the row,
      // and the one after it leaves the padded blank row as it is, so the two missing rows compare
      // as blank.
      std::getline(rows, row);
      row.resize(128, '.');
      expected += row + '\n';
      for (int x = 0; x < 128; ++x) actual += g.Pixel(x, y) != 0 ? '#' : '.';
      actual += '\n';
    }
    EXPECT_EQ(actual, expected) << "line \"" << line.text << "\"";
    // The loop above reads rows 0 to 12 and would miss a stroke further down; the lit box covers
    // the whole screen.
    EXPECT_LE(LitBox(g).maxY, 12) << "line \"" << line.text << "\" draws below its picture";
    all += line.text;
  }
  // The pictures show every glyph once.
  ASSERT_EQ(all.size(), SmallFont.size());
  // With the lengths equal, finding all the font's codes in the pictures also rules out a code
  // drawn twice, as long as the font itself holds no duplicates.
  for (const SmallGlyph& glyph : SmallFont) EXPECT_NE(all.find(glyph.code), std::string::npos) << glyph.code;
}

// Extents in font units relative to the cell origin (x right, y down from the baseline).
struct Extent {
  std::string_view codes;
  // In the order minX, maxX, minY, maxY, with both ends included: {0, 4, -6, 0} is five units wide
  // and seven tall.
  Box units;
};
// Codes that share an extent share an entry. A code belongs in one entry, since the test adds up
// the codes it visits and expects the size of the font.
constexpr Extent kExtents[] = {
    {"ABCDEFGHIJLMNOPRSTUVWXYZ", {0, 4, -6, 0}},  // capitals
    {"K", {0, 3, -6, 0}},                         // its arms end one unit short
    {"Q", {0, 4, -6, 1}},                         // the tail
    {"012356789", {0, 4, -7, 0}},                 // digits are one unit taller
    {"4", {-1, 4, -7, 0}},                        // its slant reaches left of the cell
    {"abeou", {0, 4, -9, 0}},                     // acute and grave accents
    {"mn", {0, 4, -8, 0}},                        // the tilde bar
    {"c", {0, 4, -6, 2}},                         // the cedilla
    {"i", {1, 3, -6, 0}},                         // the dot on top
    {"p", {0, 3, -6, 0}},                         // element-of
    {"(", {0, 2, -8, 0}},
    {")", {2, 4, -8, 0}},
    {"[", {0, 2, -8, 1}},
    {"]", {2, 4, -8, 1}},
    {"{", {-1, 2, -10, 0}},  // and one pixel lower
    {"}", {2, 5, -10, 0}},   // and one pixel lower
    {"#", {0, 4, -3, -3}},
    {"'", {0, 1, -8, -7}},
    {"+", {0, 4, -5, -1}},
    {".", {0, 1, -1, 0}},
    {":", {0, 1, -4, 0}},
    {";", {1, 2, 0, 2}},    // the comma
    {"<>", {1, 4, -6, 0}},  // the chevrons
    {"?", {0, 4, -6, 0}},
    {"=", {0, 4, -4, -1}},
};

// Multiplies the extents by the unit and expects the lit box to match exactly. For "4" at scale 12
// the unit is 3, so the box runs from x = 200 - 3 = 197 to 212 and from y = 100 - 21 = 79 to 100.
TEST_F(LetteringTest, EveryGlyphKeepsItsExtentAtEveryScaleWithoutWhitePixels) {
  std::string covered;
  for (const Extent& e : kExtents) {
    for (char code : e.codes) {
      covered += code;
      // The braces sit one pixel lower at every scale tested, so the shift is added after the
      // multiplication and isn't scaled. "{" at scale 8 spans y = 100 - 20 + 1 = 81 to 101.
      const bool brace = code == '{' || code == '}';
      for (int scale : {4, 8, 12}) {
        const int unit = scale / 4;
        g.ClearScreen();
        // Drawn in colour 4 and not the default 15, so that a white pixel left behind by the pen
        // can be told from the text.
        Text(std::string(1, code), 200, 100, scale, 4);
        const Box want{200 + unit * e.units.minX, 200 + unit * e.units.maxX,
                       100 + unit * e.units.minY + (brace ? 1 : 0), 100 + unit * e.units.maxY + (brace ? 1 : 0)};
        EXPECT_EQ(LitBox(g), want) << "'" << code << "' at scale " << scale;
        // Every pixel is the text colour: each pen's white pixel was covered.
        EXPECT_EQ(CountColour(g, 15), 0) << "'" << code << "' at scale " << scale;
        // Black and the text colour together must account for the whole screen, which also catches
        // stray pixels in a colour other than white.
        EXPECT_EQ(CountColour(g, 0) + CountColour(g, 4), gfx::kScreenPixels) << "'" << code << "'";
      }
    }
  }
  EXPECT_EQ(covered.size(), SmallFont.size());
  for (const SmallGlyph& glyph : SmallFont) EXPECT_NE(covered.find(glyph.code), std::string::npos) << glyph.code;
}

// Blanks draw nothing but still take a cell: in this text the characters stand at cells 0, 2, 4, 9
// and 14, so ")" starts at x = 100 + 8 * 14 = 212.
TEST_F(LetteringTest, IntervalNotationTakesOneCellPerCharacter) {
  Text("A = (    ;    )", 100, 100);
  // Held by value: the screen is cleared and drawn again below, and this picture has to survive
  // that.
  gfx::Framebuffer whole = g.Screen();
  // The same picture comes from the five glyphs drawn alone, 8 pixels per cell.
  g.ClearScreen();
  const std::pair<char, int> placed[] = {{'A', 0}, {'=', 2}, {'(', 4}, {';', 9}, {')', 14}};
  for (auto [code, cell] : placed) Text(std::string(1, code), 100 + 8 * cell, 100);
  EXPECT_TRUE(whole.Pixels() == g.Screen().Pixels());
  // Two blank screens would also compare equal, so this makes sure that each of the five glyphs
  // lit something around its own cell. The window runs from one pixel left of the cell origin to
  // five right of it, short of the next cell.
  for (auto [code, cell] : placed) {
    int lit = 0;
    for (int y = 80; y < 110; ++y) {
      for (int x = 100 + 8 * cell - 1; x <= 100 + 8 * cell + 5; ++x) lit += g.Pixel(x, y) != 0;
    }
    EXPECT_GT(lit, 0) << code;
  }
}

// A centred text has as many cells left of its centre as right of it, at its own unit.
TEST_F(LetteringTest, CentredTextSplitsItsCellsAboutTheCentre) {
  struct Case {
    std::string_view text;
    int centre;
    int unit;
    int x;
  };
  // The start is the centre less 4 units per character. "PARA SAIR" has 9 characters at unit 2:
  // 320 - 9 * 4 * 2 = 248. An empty text starts at the centre itself, and a start left of the
  // screen is returned as it is, here -8, without clamping.
  const Case cases[] = {{"COR", 320, 1, 308}, {"PARA SAIR", 320, 2, 248}, {"", 100, 3, 100}, {"AB", 0, 1, -8}};
  for (const Case& c : cases) EXPECT_EQ(CentredX(c.text, c.centre, c.unit), c.x) << c.text;
}

TEST_F(LetteringTest, EmptyBlankAndUnknownTextsDrawNothingAndLeavePenAndColour) {
  // The third text holds a blank and characters that have no glyph in the small font, lower case
  // x, y and z among them, so an unknown code must be skipped without an error.
  for (std::string_view text : {"", "      ", " ,-/xyz!&"}) {
    g.ClearScreen();
    // Puts the pen at a known place and lights one pixel there, which is the one pixel missing
    // from the count of black at the end.
    g.PlotPoint(10, 20);
    g.Draw("c5");
    // Asks for colour 2 while the pen colour is 5: had the renderer selected the text colour
    // before finding that there was nothing to draw, DrawColor would return 2.
    Text(text, 100, 100, 8, 2);
    EXPECT_EQ(g.PenPosition().x, 10) << '"' << text << '"';
    EXPECT_EQ(g.PenPosition().y, 20);
    EXPECT_EQ(g.DrawColor(), 5);
    EXPECT_EQ(CountColour(g, 0), gfx::kScreenPixels - 1);
  }
}

// A text draws at the size its unit asks for, whatever DRAW scale was set before it, and sets
// the scale back to 4.
TEST_F(LetteringTest, TextLeavesColourAndPenAtItsLastStrokeAndTheScaleAtFour) {
  for (const char* before : {"s4", "s8", "s12"}) {
    SCOPED_TRACE(before);
    g.ClearScreen();
    g.Draw(before);
    // Calls DrawText directly because the Text helper sets the DRAW scale itself and would hide a
    // renderer that relies on the scale it finds.
    DrawText(g, "A", 50, 60, 12, 2);
    EXPECT_EQ(g.DrawColor(), 12);
    EXPECT_EQ(g.DrawScale(), 4);
    // A ends with its bar, drawn leftwards to the left leg at mid height.
    EXPECT_EQ(g.PenPosition().x, 50);
    // The bar of the A lies three units above the baseline: 60 - 3 * 2 = 54.
    EXPECT_EQ(g.PenPosition().y, 54);
    EXPECT_EQ(g.Pixel(50, 60), 12);
    EXPECT_EQ(LitBox(g), (Box{50, 58, 48, 60}));
  }
}

// Scale 12 makes the unit 3, so the dot falls at x = 100 + 2 * 3 = 106, y = 100 - 6 * 3 = 82 and
// the stem's top at y = 100 - 4 * 3 = 88. Black at y = 83 shows that the dot stays one pixel high
// and doesn't grow with the unit.
TEST_F(LetteringTest, DotOfSmallIIsThePlottedTextColour) {
  Text("i", 100, 100, 12, 6);
  // Dot at unit (2, -6); the stem ends at -4.
  EXPECT_EQ(g.Pixel(106, 82), 6);
  EXPECT_EQ(g.Pixel(106, 83), 0);
  EXPECT_EQ(g.Pixel(106, 88), 6);
  EXPECT_EQ(CountColour(g, 15), 0);
}

TEST_F(LetteringTest, TextColourFollowsTheColourTable) {
  // Only the table entry changes; the text still asks for index 1. Its pixels must come out as
  // colour 8 with none of colour 1.
  colours.ColorMap[1] = 8;
  Text("HI", 100, 100, 4, 1);
  EXPECT_EQ(CountColour(g, 1), 0);
  EXPECT_GT(CountColour(g, 8), 0);
  EXPECT_EQ(CountColour(g, 0) + CountColour(g, 8), gfx::kScreenPixels);
}

// Six units of 2 pixels plus the baseline row make 13 rows, 88 to 100. The cell is 8 units, 16
// pixels, and the letter covers 9 of them, which leaves the second H on 116 to 124.
TEST_F(LetteringTest, CapitalsAtScaleEightAreThirteenPixelsTallOnSixteenPixelCells) {
  Text("HH", 100, 100, 8);
  EXPECT_EQ(LitBox(g), (Box{100, 124, 88, 100}));
  EXPECT_EQ(g.Pixel(116, 88), 15);  // the second H starts 16 pixels on
  // Row 94 is the row of the crossbar, so a bar drawn too long would show in the gap between the
  // two letters.
  EXPECT_EQ(g.Pixel(115, 94), 0);
}

// ---- axis digits ----------------------------------------------------------------------------

TEST_F(LetteringTest, AxisDigitsAreSquareSevenSegmentShapesInDarkGrey) {
  // Rows 0..4 of the digits 0..9, each 4 pixels wide, one blank column apart.
  constexpr std::string_view kDigits[5] = {
      "####...#..####.####.#..#.####.####.####.####.####.", "#..#...#.....#....#.#..#.#....#.......#.#..#.#..#.",
      "#..#...#..####.####.####.####.####....#.####.####.", "#..#...#..#.......#....#....#.#..#....#.#..#....#.",
      "####...#..####.####....#.####.####....#.####.####.",
  };
  for (int digit = 0; digit <= 9; ++digit) {
    // A colour other than the digits' own, so that finding 8 afterwards shows that DrawAxisDigit
    // selected it, for each digit and not just the first.
    g.Draw("c3");
    DrawAxisDigit(g, digit, 100 + 5 * digit, 50);
    EXPECT_EQ(g.DrawColor(), 8) << digit;
  }
  // The rows are read after all ten digits are drawn, so a digit that spills into its neighbour's
  // columns shows up too. Ten steps of 5 pixels cover x = 100 to 149, the last column being blank.
  for (int row = 0; row < 5; ++row) {
    std::string actual;
    for (int x = 100; x < 150; ++x) actual += g.Pixel(x, 50 + row) != 0 ? '#' : '.';
    EXPECT_EQ(actual, kDigits[row]) << "row " << row;
  }
  EXPECT_EQ(LitBox(g), (Box{100, 148, 50, 54}));
  EXPECT_EQ(CountColour(g, 0) + CountColour(g, 8), gfx::kScreenPixels);  // no white pen pixel left
}

// The range check has to come before any drawing: the screen must still be black after both
// exceptions.
TEST_F(LetteringTest, AxisDigitOutsideZeroToNineIsRejected) {
  EXPECT_THROW(DrawAxisDigit(g, 10, 0, 0), std::out_of_range);
  EXPECT_THROW(DrawAxisDigit(g, -1, 0, 0), std::out_of_range);
  EXPECT_EQ(CountColour(g, 0), gfx::kScreenPixels);
}

// ---- big letters ----------------------------------------------------------------------------

// The pixels 4-connected to (x, y) through pixels not of colour `border`; `edge` tells whether
// they reach the edge of the screen.
struct Region {
  // One flag per screen pixel, stored row by row at y * kScreenWidth + x.
  std::vector<char> in = std::vector<char>(gfx::kScreenPixels, 0);
  bool edge = false;
  // Doesn't check its coordinates; the caller must pass a point on the screen.
  bool Has(int x, int y) const { return in[static_cast<std::size_t>(y * gfx::kScreenWidth + x)] != 0; }
};

// Breadth-first search from (x0, y0). A start on the border colour gives an empty region with edge
// false. The start must lie on the screen, since it is used as an index without a check.
Region Reach(const gfx::Graphics& g, int x0, int y0, int border) {
  Region r;
  if (g.Pixel(x0, y0) == border) return r;
  std::deque<std::pair<int, int>> todo{{x0, y0}};
  // Pixels are marked when they enter the queue, not when they leave it; otherwise neighbours
  // would queue the same pixel again and again.
  r.in[static_cast<std::size_t>(y0 * gfx::kScreenWidth + x0)] = 1;
  while (!todo.empty()) {
    const auto [x, y] = todo.front();
    todo.pop_front();
    if (x == 0 || y == 0 || x == gfx::kScreenWidth - 1 || y == gfx::kScreenHeight - 1) r.edge = true;
    // No diagonal steps: a slanted outline one pixel thick touches only at its corners, and a
    // diagonal step would slip through it.
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      const int nx = x + dx, ny = y + dy;
      // Contains has to be tested first, because Has would index outside the vector for a
      // neighbour beyond the screen edge.
      if (!gfx::Framebuffer::Contains(nx, ny) || r.Has(nx, ny) || g.Pixel(nx, ny) == border) continue;
      r.in[static_cast<std::size_t>(ny * gfx::kScreenWidth + nx)] = 1;
      todo.emplace_back(nx, ny);
    }
  }
  return r;
}

int TitleScale(const BigGlyph& glyph) { return glyph.code == "til" ? 12 : 8; }

// A big letter the way the title draws one: the pass's colours set, then the letter.
void BigLetter(gfx::Graphics& g, ColourTables& colours, std::string_view code, int x, int y, int scale, int pass) {
  const auto p = static_cast<BigLetterPass>(pass);
  SetBigLetterPassColours(colours, p);
  DrawBigLetter(g, colours, code, x, y, scale, p);
}

// Draws each letter alone on a black screen in each pass, then sorts the pixels that can't be
// reached from the corner without crossing the outline: black ones are holes, fill-coloured ones
// are paint, and other colours are leftovers.
TEST_F(LetteringTest, EveryBigLetterFillStaysInsideItsOutlineAtTheTitleScale) {
  for (const BigGlyph& glyph : BigFont) {
    // Indexed by the pass number, so slot 0 stays unused.
    int holePixels[3] = {};
    for (int pass : {1, 2}) {
      // The shadow has outline and fill in the same colour, 8; the face has outline 11 and fill 3.
      const int outline = pass == 1 ? 8 : 11;
      const int fill = pass == 1 ? 8 : 3;
      g.ClearScreen();
      colours = FreshColours();
      BigLetter(g, colours, glyph.code, 320, 200, TitleScale(glyph), pass);
      const std::string what = std::string(glyph.code) + " pass " + std::to_string(pass);

      // Nothing runs off towards the screen edges: every letter fits well within this box.
      const Box lit = LitBox(g);
      EXPECT_FALSE(lit.Empty()) << what;
      // A fill that escapes through a gap in the outline floods on towards the screen edges and
      // breaks these four limits, x 290 to 370 and y 130 to 212.
      EXPECT_GE(lit.minX, 320 - 30) << what;
      EXPECT_LE(lit.maxX, 320 + 50) << what;
      EXPECT_GE(lit.minY, 200 - 70) << what;
      EXPECT_LE(lit.maxY, 200 + 12) << what;
      EXPECT_EQ(g.DrawScale(), 4) << what << ": a big letter sets the scale back to 4";

      // Inside the outline everything is painted, except the hole of a, e and o, which the
      // fill leaves black; the ring around a hole is the larger part.
      const Region outside = Reach(g, 0, 0, outline);
      int black = 0, painted = 0, other = 0;
      for (int y = 0; y < gfx::kScreenHeight; ++y) {
        for (int x = 0; x < gfx::kScreenWidth; ++x) {
          const int c = g.Pixel(x, y);
          // In pass 1 the fill has the outline's colour, so painted pixels are skipped here and
          // `painted` stays 0. That is why ring and hole are compared in pass 2 alone.
          if (outside.Has(x, y) || c == outline) continue;
          if (c == 0)
            ++black;
          else if (c == fill)
            ++painted;
          else
            ++other;
        }
      }
      EXPECT_EQ(other, 0) << what << ": seed or pen pixels left";
      holePixels[pass] = black;
      if (glyph.HasContour()) {
        EXPECT_GT(black, 0) << what;
        if (pass == 2) {
          EXPECT_GT(painted, black) << what << ": the fill took the hole instead of the ring";
        }
      } else {
        EXPECT_EQ(black, 0) << what;
      }
    }
    // Both passes draw the same shape at the same place, so the hole must have the same area
    // whichever colours are used.
    EXPECT_EQ(holePixels[1], holePixels[2]) << glyph.code;
  }
}

TEST_F(LetteringTest, FacePassPaintsOverTheShadowPass) {
  for (const BigGlyph& glyph : BigFont) {
    g.ClearScreen();
    colours = FreshColours();
    // The title's placement: the face 8 pixels right of and 6 above the shadow.
    BigLetter(g, colours, glyph.code, 320, 200, TitleScale(glyph), 1);
    BigLetter(g, colours, glyph.code, 328, 194, TitleScale(glyph), 2);
    // Starts at the letter's own fill seed, shifted with the face, and spreads up to the outline
    // colour 11. The area it returns is the inside of the face, where all must be colour 3; an
    // area that reached the screen edge would mean an open outline.
    const Region face = Reach(g, 328 + glyph.seed.dx, 194 + glyph.seed.dy, 11);
    EXPECT_FALSE(face.edge) << glyph.code;
    int unpainted = 0;
    for (int y = 0; y < gfx::kScreenHeight; ++y) {
      for (int x = 0; x < gfx::kScreenWidth; ++x) unpainted += face.Has(x, y) && g.Pixel(x, y) != 3;
    }
    EXPECT_EQ(unpainted, 0) << glyph.code << ": shadow left inside the face";
    EXPECT_GT(CountColour(g, 8), 0) << glyph.code << ": the shadow shows beside the face";
    EXPECT_GT(CountColour(g, 11), 0) << glyph.code;
    // Colour 1 would be a table index used without its lookup, and 15 a white pen pixel that
    // wasn't painted over.
    EXPECT_EQ(CountColour(g, 1) + CountColour(g, 15), 0) << glyph.code;
  }
}

// The tables are shared state: what a pass writes stays in force for later text. After pass 1 text
// of index 1 comes out in 8, after pass 2 text of index 2 in 3, and the second pass leaves entry 1
// as the first one set it.
TEST_F(LetteringTest, BigLetterPassesWriteTheColourTablesThatLaterTextUses) {
  BigLetter(g, colours, "a", 320, 200, 8, 1);
  EXPECT_EQ(colours.ColorMap[1], 8);
  EXPECT_EQ(colours.ColorMap2[1], 8);
  EXPECT_EQ(colours.ColorMap[2], 2);  // the face pass has not run yet

  g.ClearScreen();
  Text("ABC", 100, 100, 4, 1);
  EXPECT_GT(CountColour(g, 8), 0);
  EXPECT_EQ(CountColour(g, 0) + CountColour(g, 8), gfx::kScreenPixels);  // dark grey, not blue

  BigLetter(g, colours, "a", 320, 200, 8, 2);
  EXPECT_EQ(colours.ColorMap[2], 3);
  EXPECT_EQ(colours.ColorMap2[2], 11);
  EXPECT_EQ(colours.ColorMap[1], 8);
  g.ClearScreen();
  Text("ABC", 100, 100, 4, 2);
  EXPECT_EQ(CountColour(g, 0) + CountColour(g, 3), gfx::kScreenPixels);
}

TEST_F(LetteringTest, UnknownBigLetterCodeDrawsNothingButWritesTheColours) {
  // Codes must match exactly: a wrong case, a missing letter or a blank before or after makes them
  // unknown, so "til" is a letter but " til" isn't.
  for (std::string_view code : {"", "x", "A", "c", "cc ", " til", "O"}) {
    for (int pass : {1, 2}) {
      g.ClearScreen();
      colours = FreshColours();
      // Plotted in black: the pen moves to a known place while the screen stays wholly black for
      // the count below.
      g.PlotPoint(5, 5, 0);
      g.Draw("c6 s4");
      BigLetter(g, colours, code, 320, 200, 8, pass);
      const std::string what = std::string("\"").append(code).append("\" pass ").append(std::to_string(pass));
      EXPECT_EQ(CountColour(g, 0), gfx::kScreenPixels) << what;
      EXPECT_EQ(g.DrawColor(), 6) << what;
      EXPECT_EQ(g.PenPosition().x, 5) << what;
      // The table changes even though no letter is drawn, because BigLetter writes the pass's
      // colours before the code is looked up.
      EXPECT_EQ(colours.ColorMap[static_cast<std::size_t>(pass)], pass == 1 ? 8 : 3) << what;
      EXPECT_EQ(colours.ColorMap2[static_cast<std::size_t>(pass)], pass == 1 ? 8 : 11) << what;
    }
  }
}

// ---- the stored strings ---------------------------------------------------------------------

TEST_F(LetteringTest, EveryStoredStrokeStringParses) {
  // Runs a string through the DRAW interpreter and checks that it is accepted, not what it draws.
  // The pen goes back to (320, 175) first, so that one string's end point isn't the next one's
  // start.
  auto parses = [&](std::string_view strokes, const std::string& where) {
    g.PlotPoint(320, 175);
    EXPECT_NO_THROW(g.Draw(strokes)) << where << ": \"" << strokes << '"';
  };
  for (const SmallGlyph& glyph : SmallFont) {
    parses(glyph.first.strokes, std::string("small ") + glyph.code);
    // The second part of a glyph is a stroke string just for this kind; for another kind there is
    // nothing here to parse.
    if (glyph.second.kind == SecondKind::Strokes)
      parses(glyph.second.group.strokes, std::string("small ") + glyph.code);
  }
  for (std::size_t d = 0; d < AxisDigitFont.size(); ++d) parses(AxisDigitFont[d].strokes, "digit " + std::to_string(d));
  for (const BigGlyph& glyph : BigFont) {
    for (std::string_view part : glyph.outline) parses(part, "big " + std::string(glyph.code));
    for (std::string_view part : glyph.contour) parses(part, "big " + std::string(glyph.code));
  }
}

}  // namespace
}  // namespace vortana::lettering
