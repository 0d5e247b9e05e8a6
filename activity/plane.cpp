// The fixed layout of the activity screen: the white frame, the grey ground, the panel cells,
// the plane with its axes, ticks, arrowheads, letters and numbers, the panel captions and
// fields with the current end points, and the column of colour swatches.
//
// One unit of x is 20 pixels and one unit of y is 15 pixels; the origin is pixel (30, 300).
// Every figure is drawn at DRAW scale 4 from a pen placed with a white PlotPoint that the
// figure's first stroke covers.
#include "activity/plane.hpp"

#include <string_view>

#include "activity/panel_layout.hpp"
#include "activity/panel_text.hpp"
#include "gfx/figure.hpp"
#include "lettering/axis_digits.hpp"
#include "lettering/text_renderer.hpp"

namespace vortana::activity {
namespace {

void Pen(gfx::Graphics& g, int x, int y) { g.PlotPoint(static_cast<float>(x), static_cast<float>(y)); }

void DrawAxes(gfx::Graphics& g) {
  Pen(g, 30, 5);
  g.Draw("c8");
  g.Draw("d310");
  Pen(g, 8, 300);
  g.Draw("c8");
  g.Draw("r560");
  for (int k = 1; k <= 27; ++k) {
    Pen(g, 20 * (k - 1) + 30, 301);
    g.Draw("c8");
    g.Draw("u2");
    if (k <= 20) {
      Pen(g, 29, 15 * k);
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

void DrawAxisNumbers(gfx::Graphics& g) {
  using lettering::DrawAxisDigit;
  DrawAxisDigit(g, 0, 22, 305);
  for (int n = 1; n <= 25; ++n) {
    const int x = 20 * n + 28;
    if (n <= 9) {
      DrawAxisDigit(g, n, x, 305);
    } else if (n <= 19) {
      DrawAxisDigit(g, 1, x - 2, 305);
      DrawAxisDigit(g, n - 10, x + 2, 305);
    } else {
      DrawAxisDigit(g, 2, x - 2, 305);
      DrawAxisDigit(g, n - 20, x + 3, 305);
    }
  }
  for (int n = 1; n <= 18; ++n) {
    const int y = 298 - 15 * n;
    if (n <= 9) {
      DrawAxisDigit(g, n, 22, y);
    } else {
      DrawAxisDigit(g, 1, 18, y);
      DrawAxisDigit(g, n - 10, 22, y);
    }
  }
}

}  // namespace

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

  // Every text of the screen is bold: drawn twice, the second time a pixel further left.
  g.Draw("s4");
  for (int p = 1; p <= 2; ++p) {
    lettering::DrawText(g, "X", 561 - p, 311, 8);
    lettering::DrawText(g, "Y", 38 - p, 11, 8);
  }

  for (int p = 1; p <= 2; ++p) {
    for (const panel::Caption& c : panel::kCaptions) {
      lettering::DrawText(g, c.text, c.x - p, panel::kTextY, 0);
    }
  }

  for (std::size_t b = 0; b < panel::kBoxes.size(); ++b) {
    const panel::Box& box = panel::kBoxes[b];
    Pen(g, box.x, panel::kBoxTop);
    g.Draw("c07");
    g.Draw(box.outline);
    if (b == panel::kColourBox) continue;
    for (int p = 1; p <= 2; ++p) {
      if (b == panel::kRelationBox) {
        lettering::DrawText(g, panel::kRelationText, panel::kRelationTextX - p, panel::kTextY, 0);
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
    g.Draw("c15");
    g.Draw(panel::kSwatchOutline);
    for (int r = 1; r <= 10; ++r) {
      const auto row = static_cast<float>(y - r);
      g.DrawLine(panel::kSwatchX + 1, row, 620, row, c);
    }
  }

  DrawAxisNumbers(g);
}

}  // namespace vortana::activity
