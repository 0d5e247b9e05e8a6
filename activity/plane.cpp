// The fixed layout of the activity screen: the white frame, the grey ground, the panel cells,
// the plane with its axes, ticks, arrowheads, letters and numbers, the panel captions and
// fields with the current end points, and the column of colour swatches.
//
// One unit of x is 20 pixels and one unit of y is 15 pixels; the origin is pixel (30, 300).
// Every figure is drawn at DRAW scale 4 from a pen placed with a white PlotPoint that the
// figure's first stroke covers.
#include "activity/plane.hpp"

#include <array>
#include <string_view>

#include "activity/panel_text.hpp"
#include "gfx/figure.hpp"
#include "lettering/axis_digits.hpp"

namespace vortana::activity {
namespace {

using detail::SetTextScale;
using detail::WriteText;

constexpr std::string_view kFieldBox = "r23 d15 l23 u15";
constexpr std::string_view kRelationBox = "r118 d16 l118 u16";
constexpr std::string_view kRelationText = "{(X;Y) p AXB }    ";
constexpr std::string_view kSwatchOutline = "r20 d11 l20 u11";

struct Caption {
  std::string_view text;
  float x;  // the first pass stands one pixel left of this
};
constexpr std::array<Caption, 4> kCaptions{{
    {"A = (    ;    )", 25},
    {"B = (    ;    )", 185},
    {"R =", 375},
    {"COR", 603},
}};
constexpr float kPanelTextY = 338;

// Left x of panel field f (1 to 6) in the plain panel.
float PanelFieldX(int f) {
  float x = 40.0F * static_cast<float>(f - 1) + 66;
  if (f > 2) x += 80;
  if (f == 5) x += 78;
  if (f == 6) x += 240;
  return x;
}

void Pen(gfx::Graphics& g, float x, float y) { g.PlotPoint(x, y); }

void Digit(gfx::Graphics& g, lettering::Lettering& text, int digit, float x, float y) {
  text.BigX = x;
  text.BigY = y;
  lettering::DrawAxisDigit(g, text, digit);
}

void DrawAxes(gfx::Graphics& g) {
  Pen(g, 30, 5);
  g.Draw("c8");
  g.Draw("d310");
  Pen(g, 8, 300);
  g.Draw("c8");
  g.Draw("r560");
  for (int k = 1; k <= 27; ++k) {
    Pen(g, 20.0F * static_cast<float>(k - 1) + 30, 301);
    g.Draw("c8");
    g.Draw("u2");
    if (k <= 20) {
      Pen(g, 29, 0.75F * (20.0F * static_cast<float>(k - 1) + 20));
      g.Draw("c8");
      g.Draw("r2");
    }
  }
  // Arrowheads; the DRAW colour stays 8 after the first string.
  constexpr gfx::Figure kArrowheads[] = {
      {559, 301, "c 8", "r6"}, {559, 302, "", "r3"}, {559, 298, "", "r3"}, {559, 299, "", "r6"},
      {29, 11, "", "u4"},      {31, 11, "", "u4"},   {28, 11, "", "u2"},   {32, 11, "", "u2"},
  };
  gfx::DrawFigures(g, kArrowheads);
}

void DrawAxisNumbers(gfx::Graphics& g, lettering::Lettering& text) {
  Digit(g, text, 0, 22, 305);
  for (int n = 1; n <= 25; ++n) {
    const float x = 20.0F * static_cast<float>(n) + 28;
    if (n <= 9) {
      Digit(g, text, n, x, 305);
    } else if (n <= 19) {
      Digit(g, text, 1, x - 2, 305);
      Digit(g, text, n - 10, x + 2, 305);
    } else {
      Digit(g, text, 2, x - 2, 305);
      Digit(g, text, n - 20, x + 3, 305);
    }
  }
  for (int n = 1; n <= 18; ++n) {
    const float y = 298 - 15.0F * static_cast<float>(n);
    if (n <= 9) {
      Digit(g, text, n, 22, y);
    } else {
      Digit(g, text, 1, 18, y);
      Digit(g, text, n - 10, 22, y);
    }
  }
}

}  // namespace

void DrawPlane(gfx::Graphics& g, lettering::Lettering& text, const ActivityState& state) {
  // Frame and ground. On a later call the fill stops at white pixels, so the plane turns grey
  // again everywhere except under white points, and the white panel lines keep it out of the
  // panel and the swatch column.
  constexpr gfx::Figure kGround[] = {
      {0, 0, "c 15", "r639 d349 l639 u349"},
      {20, 20, "", "p 7,15", 1},
      {0, 320, "c15 ", "r160 d29 r170 u29 l300 r555 d29 u349"},
  };
  gfx::DrawFigures(g, kGround);

  DrawAxes(g);

  for (int p = 1; p <= 2; ++p) {
    SetTextScale(g, text);
    WriteText(g, text, 561.0F - static_cast<float>(p), 311, 8, "X");
    SetTextScale(g, text);
    WriteText(g, text, 38.0F - static_cast<float>(p), 11, 8, "Y");
  }

  for (int p = 1; p <= 2; ++p) {
    for (const Caption& c : kCaptions) {
      SetTextScale(g, text);
      WriteText(g, text, c.x - static_cast<float>(p), kPanelTextY, 0, c.text);
    }
  }

  for (int f = 1; f <= 6; ++f) {
    const float x = PanelFieldX(f);
    Pen(g, x, 327);
    g.Draw("c07");
    g.Draw(f == 5 ? kRelationBox : kFieldBox);
    if (f == 6) continue;
    for (int p = 1; p <= 2; ++p) {
      SetTextScale(g, text);
      if (f == 5) {
        WriteText(g, text, 409.0F - static_cast<float>(p), kPanelTextY, 0, kRelationText);
      } else {
        // The number text starts at the same place whatever its length.
        WriteText(g, text, x + 3 - static_cast<float>(p), kPanelTextY, 0,
                  detail::NumberText(detail::FieldValue(state, f)));
      }
    }
  }

  for (int c = 1; c <= 15; ++c) {
    const float y = 330 - 20.0F * static_cast<float>(c);
    Pen(g, 601, y - 11);
    g.Draw("c15");
    g.Draw(kSwatchOutline);
    for (int r = 1; r <= 10; ++r) {
      g.DrawLine(602, y - static_cast<float>(r), 620, y - static_cast<float>(r), c);
    }
  }

  DrawAxisNumbers(g, text);
}

}  // namespace vortana::activity
