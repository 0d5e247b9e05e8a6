// The fixed layout of the activity screen: the white frame, the grey ground, the panel cells,
// the plane with its axes, ticks, arrowheads, letters and numbers, the panel captions and
// fields with the current end points, and the column of colour swatches.
//
// Every figure is drawn at DRAW scale 4 from a pen placed with a white PlotPoint that the
// figure's first stroke covers.
#include "activity/plane.hpp"

#include <string_view>

#include "activity/panel_layout.hpp"
#include "activity/panel_text.hpp"
#include "activity/plane_geometry.hpp"
#include "gfx/figure.hpp"
#include "lettering/axis_digits.hpp"
#include "words/screens.hpp"
#include "lettering/text_renderer.hpp"

namespace vortana::activity {
namespace {

using namespace gfx::colour;

void Pen(gfx::Graphics& g, int x, int y) { g.PlotPoint(static_cast<float>(x), static_cast<float>(y)); }

void DrawAxes(gfx::Graphics& g) {
  using plane::PlaneX;
  using plane::PlaneY;
  Pen(g, PlaneX(0), 5);
  g.SetDrawColour(kDarkGrey);
  g.Stroke(0, 310);
  Pen(g, 8, PlaneY(0));
  g.SetDrawColour(kDarkGrey);
  g.Stroke(560, 0);
  // A tick on the x axis for each value of A, 0 to 26, and one on the y axis for each value of
  // B from 19 down to 0, the two axes in turn.
  for (int k = 1; k <= 27; ++k) {
    Pen(g, PlaneX(k - 1), PlaneY(0) + 1);
    g.SetDrawColour(kDarkGrey);
    g.Stroke(0, -2);
    if (k <= 20) {
      Pen(g, PlaneX(0) - 1, PlaneY(20 - k));
      g.SetDrawColour(kDarkGrey);
      g.Stroke(2, 0);
    }
  }
  // Arrowheads; the DRAW colour stays 8 after the first string.
  constexpr gfx::Figure kArrowheads[] = {
      {559, 301, "c 8", "r6"}, {559, 302, "", "r3"}, {559, 298, "", "r3"}, {559, 299, "", "r6"},
      {29, 11, "", "u4"},      {31, 11, "", "u4"},   {28, 11, "", "u2"},   {32, 11, "", "u2"},
  };
  gfx::DrawFigures(g, kArrowheads);
}

// The numbers of the values, two pixels left of and above their ticks: 0 once, at the origin,
// 1 to 25 under the x axis and 1 to 18 left of the y axis.
void DrawAxisNumbers(gfx::Graphics& g) {
  using lettering::DrawAxisDigit;
  constexpr int kBelowXAxis = plane::PlaneY(0) + 5;
  constexpr int kLeftOfYAxis = plane::PlaneX(0) - 8;
  DrawAxisDigit(g, 0, kLeftOfYAxis, kBelowXAxis);
  for (int n = 1; n <= 25; ++n) {
    const int x = plane::PlaneX(n) - 2;
    if (n <= 9) {
      DrawAxisDigit(g, n, x, kBelowXAxis);
    } else if (n <= 19) {
      DrawAxisDigit(g, 1, x - 2, kBelowXAxis);
      DrawAxisDigit(g, n - 10, x + 2, kBelowXAxis);
    } else {
      DrawAxisDigit(g, 2, x - 2, kBelowXAxis);
      DrawAxisDigit(g, n - 20, x + 3, kBelowXAxis);
    }
  }
  for (int n = 1; n <= 18; ++n) {
    const int y = plane::PlaneY(n) - 2;
    if (n <= 9) {
      DrawAxisDigit(g, n, kLeftOfYAxis, y);
    } else {
      DrawAxisDigit(g, 1, kLeftOfYAxis - 4, y);
      DrawAxisDigit(g, n - 10, kLeftOfYAxis, y);
    }
  }
}

// The axes' letters. Every text of the screen is bold: drawn twice, the second time a pixel
// further left.
void DrawAxisLetters(gfx::Graphics& g) {
  for (int p = 1; p <= 2; ++p) {
    lettering::DrawText(g, words::screens::kAxisXLetter, 8, p);
    lettering::DrawText(g, words::screens::kAxisYLetter, 8, p);
  }
}

}  // namespace

void DrawPlaneAxes(gfx::Graphics& g) {
  DrawAxes(g);
  DrawAxisLetters(g);
  DrawAxisNumbers(g);
}

void DrawActivityScreen(gfx::Graphics& g, const ActivityState& state) {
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
  DrawAxisLetters(g);

  namespace texts = words::screens;
  constexpr lettering::PlacedText kCaptions[] = {texts::kIntervalA, texts::kIntervalB, texts::kRelationLabel,
                                                 texts::kColourLabel};
  for (int p = 1; p <= 2; ++p) {
    for (const lettering::PlacedText& c : kCaptions) lettering::DrawText(g, c, 0, p);
  }

  for (std::size_t b = 0; b < panel::kBoxes.size(); ++b) {
    const panel::Box& box = panel::kBoxes[b];
    Pen(g, box.x, panel::kBoxTop);
    g.SetDrawColour(kGrey);
    g.Draw(box.outline);
    if (b == panel::kColourBox) continue;
    for (int p = 1; p <= 2; ++p) {
      if (b == panel::kRelationBox) {
        lettering::DrawText(g, texts::kRelation, 0, p);
      } else {
        // The number text starts at the same place whatever its length.
        const int v = EndPoint(state, static_cast<Field>(b));
        lettering::DrawText(g, NumberText(v), box.x + 3 - p, panel::kTextY, 0);
      }
    }
  }

  for (int c = 1; c <= 15; ++c) {
    const int y = panel::SwatchBottom(c);
    Pen(g, panel::kSwatchX, y - 11);
    g.SetDrawColour(kWhite);
    g.Draw(panel::kSwatchOutline);
    for (int r = 1; r <= 10; ++r) {
      const auto row = static_cast<float>(y - r);
      g.DrawLine(panel::kSwatchX + 1, row, 620, row, c);
    }
  }

  DrawAxisNumbers(g);
}

}  // namespace vortana::activity
