// The activity screen's fixed layout: frame, ground, panel, plane, captions, end points and
// swatches, drawn on a cleared screen and again over the traces of a run.
#include <gtest/gtest.h>

#include "activity/panel_text.hpp"
#include "activity/plane.hpp"
#include "activity/plane_geometry.hpp"
#include "tests/activity_support.hpp"

namespace vortana::activity {
namespace {

using namespace testing_support;

constexpr Region kPanel{1, 321, 584, 348};
constexpr Region kPanelRight{586, 321, 638, 348};
constexpr Region kRightColumn{586, 1, 638, 348};

// What the plane area shows in dark grey: axes, ticks, arrowheads, the letters X and Y and
// the axis numbers.
PixelSet ExpectedDarkGrey() {
  PixelSet s;
  for (int y = 5; y <= 315; ++y) s.insert({30, y});
  for (int x = 8; x <= 568; ++x) s.insert({x, 300});
  for (int a = 0; a <= 26; ++a) s.insert({{plane::PlaneX(a), 299}, {plane::PlaneX(a), 301}});
  for (int b = 0; b <= 19; ++b) s.insert({{29, plane::PlaneY(b)}, {31, plane::PlaneY(b)}});
  for (int x = 559; x <= 565; ++x) s.insert({{x, 299}, {x, 301}});
  for (int x = 559; x <= 562; ++x) s.insert({{x, 298}, {x, 302}});
  for (int y = 7; y <= 11; ++y) s.insert({{29, y}, {31, y}});
  for (int y = 9; y <= 11; ++y) s.insert({{28, y}, {32, y}});
  Add(s, BoldTextPixels("X", 561, 311));
  Add(s, BoldTextPixels("Y", 38, 11));
  Add(s, DigitPixels(0, 22, 305));
  for (int n = 1; n <= 25; ++n) {
    const int x = plane::PlaneX(n) - 2;
    if (n <= 9) {
      Add(s, DigitPixels(n, x, 305));
    } else {
      Add(s, DigitPixels(n / 10, x - 2, 305));
      Add(s, DigitPixels(n % 10, n < 20 ? x + 2 : x + 3, 305));
    }
  }
  for (int n = 1; n <= 18; ++n) {
    const int y = plane::PlaneY(n) - 2;
    if (n <= 9) {
      Add(s, DigitPixels(n, 22, y));
    } else {
      Add(s, DigitPixels(1, 18, y));
      Add(s, DigitPixels(n - 10, 22, y));
    }
  }
  return s;
}

PixelSet ExpectedWhite() {
  PixelSet s = Outline(0, 0, 639, 349);
  for (int x = 0; x <= 585; ++x) s.insert({x, 320});
  for (int y = 320; y <= 349; ++y) s.insert({{160, y}, {330, y}});
  for (int y = 0; y <= 349; ++y) s.insert({585, y});
  for (int c = 1; c <= 15; ++c) Add(s, Outline(601, 330 - 20 * c - 11, 621, 330 - 20 * c));
  for (int y = 20; y <= 29; ++y) {
    for (int x = 602; x <= 620; ++x) s.insert({x, y});  // the white swatch
  }
  return s;
}

// The black lettering of the panel: the captions (the field boxes, drawn after them in the
// ground colour, cut through them), the end points and the relation.
PixelSet ExpectedPanelBlack(const ActivityState& a) {
  const int fieldX[] = {66, 106, 226, 266};
  PixelSet captions;
  Add(captions, BoldTextPixels("A = (    ;    )", 25, 338));
  Add(captions, BoldTextPixels("B = (    ;    )", 185, 338));
  Add(captions, BoldTextPixels("R =", 375, 338));
  Add(captions, BoldTextPixels("COR", 603, 338));
  PixelSet boxes;
  for (int x : fieldX) Add(boxes, Outline(x, 327, x + 23, 342));
  Add(boxes, Outline(384, 327, 502, 343));
  Add(boxes, Outline(586, 327, 609, 342));
  PixelSet s;
  for (const Point& p : captions) {
    if (!boxes.contains(p)) s.insert(p);
  }
  const int endPoints[] = {a.A1, a.A2, a.B1, a.B2};
  for (int f = 0; f < 4; ++f) {
    // The number text starts at the field's left x + 3 whatever its length.
    Add(s, BoldTextPixels(NumberText(endPoints[f]), fieldX[f] + 3, 338));
  }
  Add(s, BoldTextPixels("{(X;Y) p AXB }    ", 409, 338));
  return s;
}

TEST(Plane, FirstCallOnAClearedScreenDrawsTheWholeLayout) {
  const ActivityState cases[] = {Definition(1, 5, 1, 5), Definition(0, 26, 0, 18), Definition(9, 10, 18, 0),
                                 Definition(26, 12, 10, 9)};
  const PixelSet darkGrey = ExpectedDarkGrey();
  const PixelSet white = ExpectedWhite();
  for (const ActivityState& a : cases) {
    SCOPED_TRACE(::testing::Message() << "A = (" << a.A1 << "; " << a.A2 << "), B = (" << a.B1 << "; " << a.B2 << ")");
    Screen s;
    DrawActivityScreen(s.g, a);
    EXPECT_EQ(s.g.DrawScale(), 4);
    EXPECT_EQ(PixelsOf(s.g, 15), white);
    EXPECT_EQ(PixelsOf(s.g, 8, kPlaneArea), darkGrey);
    // Everything else of the plane area is the grey ground.
    EXPECT_EQ(PixelsOf(s.g, 7, kPlaneArea).size() + darkGrey.size(), 584U * 319U);
    const PixelSet black = ExpectedPanelBlack(a);
    EXPECT_EQ(PixelsOf(s.g, 0, kPanel), Restricted(black, kPanel));
    EXPECT_EQ(PixelsOf(s.g, 0, kPanelRight), Restricted(black, kPanelRight));
    // Nothing but grey, black and the frame lines in the panel.
    EXPECT_EQ(PixelsOf(s.g, 7, kPanel).size() + PixelsOf(s.g, 0, kPanel).size() + PixelsOf(s.g, 15, kPanel).size(),
              584U * 28U);
  }
}

TEST(Plane, TheColourFieldBoxCutsThroughTheCaption) {
  Screen s;
  DrawActivityScreen(s.g, s.state);
  // The second pass of "COR" puts the O's left side into column 609, which the box repaints.
  const PixelSet secondPassO = TextPixels("O", 609, 338);
  ASSERT_FALSE(secondPassO.empty());
  int inColumn = 0;
  for (const Point& p : secondPassO) {
    if (p.x == 609 && p.y >= 327 && p.y <= 342) {
      ++inColumn;
      EXPECT_EQ(s.g.Pixel(p.x, p.y), 7) << p;
    }
  }
  EXPECT_GT(inColumn, 0);
  EXPECT_EQ(s.g.Pixel(610, 335), 0);  // the first pass's O is whole
}

TEST(Plane, SwatchesShowTheirColours) {
  Screen s;
  DrawActivityScreen(s.g, s.state);
  for (int c = 1; c <= 15; ++c) {
    const int base = 330 - 20 * c;
    for (int y = base - 10; y <= base - 1; ++y) {
      for (int x = 602; x <= 620; ++x) ASSERT_EQ(s.g.Pixel(x, y), c) << "swatch " << c << " at " << Point{x, y};
    }
  }
  // Colour 7 and the swatch ground are the same; every other colour of the column is a swatch
  // or the caption.
  for (int c = 1; c <= 14; ++c) {
    if (c == 7) continue;
    EXPECT_EQ(PixelsOf(s.g, c, kRightColumn).size(), 19U * 10U) << c;
  }
}

TEST(Plane, ALaterCallGreysThePlaneAgainButWhitePointsSurvive) {
  Screen fresh;
  DrawActivityScreen(fresh.g, fresh.state);

  Screen s;
  DrawActivityScreen(s.g, s.state);
  // Traces of a run: points of every colour, black guide dots, projections on the axes, and
  // white points, one of them on the y axis and one on a tick.
  for (int i = 0; i < 400; ++i) {
    const int x = 51 + (i * 37) % 79;
    const int y = 226 + (i * 53) % 59;
    s.g.PlotPoint(static_cast<float>(x), static_cast<float>(y), 1 + i % 15);
  }
  for (int y = 5; y <= 315; y += 2) s.g.PlotPoint(50, static_cast<float>(y), 0);
  for (int x = 10; x <= 580; x += 3) s.g.PlotPoint(static_cast<float>(x), 225, 0);
  for (int x = 51; x <= 129; ++x) s.g.PlotPoint(static_cast<float>(x), 300, 4);
  s.g.PlotPoint(300, 100, 15);
  s.g.PlotPoint(30, 200, 15);   // the axis is drawn over it
  s.g.PlotPoint(130, 299, 15);  // and the tick
  PixelSet whitePoints;
  for (const Point& p : PixelsOf(s.g, 15, kPlaneArea)) {
    if (fresh.g.Pixel(p.x, p.y) != 15 && !(p == Point{30, 200}) && !(p == Point{130, 299})) whitePoints.insert(p);
  }

  ASSERT_GT(whitePoints.size(), 20U);
  DrawActivityScreen(s.g, s.state);
  EXPECT_EQ(Differences(s.g, fresh.g), whitePoints);
  for (const Point& p : whitePoints) EXPECT_EQ(s.g.Pixel(p.x, p.y), 15) << p;
}

TEST(Plane, NumberTextIsABlankAndTheDigits) {
  EXPECT_EQ(NumberText(0), " 0");
  EXPECT_EQ(NumberText(5), " 5");
  EXPECT_EQ(NumberText(12), " 12");
  EXPECT_EQ(NumberText(26), " 26");
}

}  // namespace
}  // namespace vortana::activity
