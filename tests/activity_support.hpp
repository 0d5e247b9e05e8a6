// Shared by the activity tests: a headless screen, pixel sets,
// and reference drawings of texts and digits made on a screen of their own.
#pragma once

#include <gtest/gtest.h>

#include <compare>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "activity/panel_layout.hpp"
#include "activity/panel_text.hpp"
#include "activity/state.hpp"
#include "gfx/graphics.hpp"
#include "gfx/headless/headless_platform.hpp"
#include "lettering/axis_digits.hpp"
#include "lettering/text_renderer.hpp"
#include "shell/program.hpp"
#include "tests/support/screen_scan.hpp"

namespace vortana::testing_support {

// An activity state with these end points and colour.
inline activity::ActivityState Definition(int a1, int a2, int b1, int b2, int colour = 1) {
  activity::ActivityState a;
  static_cast<activity::EndPoints&>(a) = {a1, a2, b1, b2};
  a.ColorChoice = colour;
  return a;
}

struct Point {
  int x, y;
  auto operator<=>(const Point&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Point& p) { return os << "(" << p.x << ", " << p.y << ")"; }
using PixelSet = std::set<Point>;

struct Region {
  int x0, y0, x1, y1;  // both ends included
  bool Contains(Point p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};
inline constexpr Region kWholeScreen{0, 0, gfx::kScreenWidth - 1, gfx::kScreenHeight - 1};
inline constexpr Region kPlaneArea{1, 1, 584, 319};

// The pixels of `colour` inside `r`.
inline PixelSet PixelsOf(const gfx::Graphics& g, int colour, Region r = kWholeScreen) {
  PixelSet s;
  for (int y = r.y0; y <= r.y1; ++y) {
    for (int x = r.x0; x <= r.x1; ++x) {
      if (g.Pixel(x, y) == colour) s.insert({x, y});
    }
  }
  return s;
}

inline void Add(PixelSet& to, const PixelSet& from) { to.insert(from.begin(), from.end()); }

// The pixels a text at scale 4 covers, drawn alone on a black screen.
inline PixelSet TextPixels(std::string_view s, int x, int y) {
  gfx::HeadlessPlatform platform(gfx::ParseKeyScript(""), 1);
  gfx::Graphics g(platform);
  lettering::DrawText(g, s, x, y, 15);
  return PixelsOf(g, 15);
}

// The same text twice, at x - 1 and x - 2: the bold lettering of the panel.
inline PixelSet BoldTextPixels(std::string_view s, int x, int y) {
  PixelSet p = TextPixels(s, x - 1, y);
  Add(p, TextPixels(s, x - 2, y));
  return p;
}

inline PixelSet DigitPixels(int digit, int x, int y) {
  gfx::HeadlessPlatform platform(gfx::ParseKeyScript(""), 1);
  gfx::Graphics g(platform);
  lettering::DrawAxisDigit(g, digit, x, y);
  return PixelsOf(g, 8);
}

// The outline of the rectangle x0..x1, y0..y1.
inline PixelSet Outline(int x0, int y0, int x1, int y1) {
  PixelSet s;
  for (int x = x0; x <= x1; ++x) s.insert({{x, y0}, {x, y1}});
  for (int y = y0; y <= y1; ++y) s.insert({{x0, y}, {x1, y}});
  return s;
}

inline PixelSet Restricted(const PixelSet& s, Region r) {
  PixelSet out;
  for (const Point& p : s) {
    if (r.Contains(p)) out.insert(p);
  }
  return out;
}

// --- the panel fields -----------------------------------------------------------------------

inline constexpr Region kPanelStrip{1, 321, 584, 348};     // the panel under the plane
inline constexpr Region kColourStrip{586, 321, 638, 348};  // the panel under the swatches

// The panel field by its number in the state report: 1 to 4 the end points A1 to B2, 6 the
// colour (5 is the relation box, which is never selected).
inline activity::Field FieldNumbered(int n) {
  EXPECT_TRUE(n >= 1 && n <= 6 && n != 5) << "no field " << n;
  return n == 6 ? activity::Field::Colour : static_cast<activity::Field>(n - 1);
}

// The number of an end-point field as the highlight and the restore write it: two digits
// start four pixels further left than one.
inline PixelSet FieldTextPixels(activity::Field f, int v) {
  const int x = activity::panel::EndPointBoxX(f);
  return BoldTextPixels(activity::NumberText(v), v < 10 ? x + 3 : x - 1, 338);
}

// The red pixels of highlighted field f showing `v`: its frame and its text.
inline PixelSet ExpectedHighlight(activity::Field f, int v) {
  if (f == activity::Field::Colour) {
    PixelSet s = Outline(591, 325, 631, 345);
    Add(s, BoldTextPixels("COR", 603, 338));
    return s;
  }
  const int x = activity::panel::EndPointBoxX(f);
  PixelSet s = Outline(x, 327, x + 23, 342);
  Add(s, FieldTextPixels(f, v));
  return s;
}

// A headless screen for drawing the activity directly.
struct Screen {
  explicit Screen(const char* script = "", std::uint64_t seed = 1)
      : platform(gfx::ParseKeyScript(script), seed), g(platform) {}
  gfx::HeadlessPlatform platform;
  gfx::Graphics g;
  activity::ActivityState state;
};

// Every pixel where two screens differ.
inline PixelSet Differences(const gfx::Graphics& a, const gfx::Graphics& b) {
  PixelSet s;
  for (int y = 0; y < gfx::kScreenHeight; ++y) {
    for (int x = 0; x < gfx::kScreenWidth; ++x) {
      if (a.Pixel(x, y) != b.Pixel(x, y)) s.insert({x, y});
    }
  }
  return s;
}

}  // namespace vortana::testing_support
