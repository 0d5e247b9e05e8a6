// The selected panel field in red, and back to its normal look: the four end-point boxes
// get a frame and their number, the colour field a frame around its label "COR".
#include "activity/field_highlight.hpp"

#include "activity/panel_layout.hpp"
#include "activity/panel_text.hpp"
#include "words/screens.hpp"
#include "lettering/text_renderer.hpp"

namespace vortana::activity {
namespace {

using namespace gfx::colour;

// Paints `rows` rows from (x, 329) on, `width` pixels to the right of x, grey.
void WipeBox(gfx::Graphics& g, int x, int rows, int width) {
  for (int counter = 1; counter <= rows; ++counter) {
    g.PlotPoint(static_cast<float>(x), static_cast<float>(328 + counter));
    g.SetDrawColour(kGrey);
    g.Stroke(width, 0);
  }
}

// The field's text in both passes: its number, or "COR" for the colour field.
void WriteField(gfx::Graphics& g, const ActivityState& state, Field f, int colour) {
  for (int pass = 1; pass <= 2; ++pass) {
    if (IsEndPoint(f)) {
      const int x = panel::EndPointBoxX(f);
      const int v = EndPoint(state, f);
      // A two-digit number starts four pixels further left, so that it fits the box.
      const int textX = v < 10 ? x + 3 - pass : x - 1 - pass;
      lettering::DrawText(g, NumberText(v), textX, panel::kTextY, colour);
    } else {
      for (int i = 1; i <= 2; ++i) lettering::DrawText(g, words::screens::kColourLabel, colour, i);
    }
  }
}

// The two looks of a field: a red frame with the value in red over a box wiped grey, or the
// frame painted grey (the panel's ground) with the value in black over a slightly larger wipe.
struct Look {
  int frameColour;
  int wipeRows;
  int wipeWidth;
  int textColour;
};
constexpr Look kHighlighted{kRed, 13, 21, kRed};
constexpr Look kNormal{kGrey, 14, 22, kBlack};

void DrawFieldLook(gfx::Graphics& g, const ActivityState& state, const Look& look) {
  const Field f = state.SelectedField;
  if (IsEndPoint(f)) {
    const int x = panel::EndPointBoxX(f);
    g.PlotPoint(static_cast<float>(x), panel::kBoxTop);
    g.SetDrawColour(look.frameColour);
    g.Draw(panel::kFieldBox);
    WipeBox(g, x + 1, look.wipeRows, look.wipeWidth);
  } else {
    g.PlotPoint(panel::kColourFrameX, panel::kColourFrameY);
    g.SetDrawColour(look.frameColour);
    g.Draw(panel::kColourFrame);
  }
  WriteField(g, state, f, look.textColour);
}

}  // namespace

void HighlightField(gfx::Graphics& g, const ActivityState& state) { DrawFieldLook(g, state, kHighlighted); }

void RestoreField(gfx::Graphics& g, const ActivityState& state) { DrawFieldLook(g, state, kNormal); }

}  // namespace vortana::activity
