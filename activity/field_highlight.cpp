// The selected panel field in red, and back to its normal look: the four end-point boxes
// get a frame and their number, the colour field a frame around its label "COR".
#include "activity/field_highlight.hpp"

#include "activity/panel_text.hpp"

namespace vortana::activity {
namespace {

using detail::SetTextScale;
using detail::WriteText;

constexpr std::string_view kFieldFrame = "r23 d15 l23 u15";
constexpr std::string_view kColourFrame = "r40 u20 l40 d20";
constexpr float kTextY = 338;
constexpr std::int16_t kRed = 4;
constexpr std::int16_t kBlack = 0;

// Left x of the box of field f (1 to 4, or 6 for the colour).
float FieldX(int f) {
  float x = 40.0F * static_cast<float>(f - 1) + 66;
  if (f > 2) x += 80;
  if (f == 6) x += 245;
  return x;
}

bool IsEndPointField(int f) { return f >= 1 && f <= 4; }

// Paints `rows` rows from (x, 329) on, `width` DRAW units long, grey.
void WipeBox(gfx::Graphics& g, float x, int rows, std::string_view width) {
  for (int counter = 1; counter <= rows; ++counter) {
    g.PlotPoint(x, 328.0F + static_cast<float>(counter));
    g.Draw("c7");
    g.Draw(width);
  }
}

// The field's text in both passes: its number (fields 1 to 4) or "COR" (field 6).
void WriteField(gfx::Graphics& g, lettering::Lettering& text, const ActivityState& state, int f,
                std::int16_t colourIndex) {
  const float x = FieldX(f);
  for (int pass = 1; pass <= 2; ++pass) {
    SetTextScale(g, text);
    if (IsEndPointField(f)) {
      const float v = detail::FieldValue(state, f);
      // A two-digit number starts four pixels further left, so that it fits the box.
      const float textX = v < 10 ? x + 3 - static_cast<float>(pass) : x - 1 - static_cast<float>(pass);
      WriteText(g, text, textX, kTextY, colourIndex, detail::NumberText(v));
    } else if (f == 6) {
      for (int i = 1; i <= 2; ++i) {
        SetTextScale(g, text);
        WriteText(g, text, 603.0F - static_cast<float>(i), kTextY, colourIndex, "COR");
      }
    }
  }
}

// The two looks of a field: a red frame with the value in red over a box wiped grey, or the
// frame painted grey (the panel's ground) with the value in black over a slightly larger wipe.
struct Look {
  std::string_view frameColour;
  int wipeRows;
  std::string_view wipeWidth;
  std::int16_t textColour;
};
constexpr Look kHighlighted{"c04", 13, "r21", kRed};
constexpr Look kNormal{"c07", 14, "r22", kBlack};

void DrawFieldLook(gfx::Graphics& g, lettering::Lettering& text, const ActivityState& state, const Look& look) {
  const int f = static_cast<int>(state.SelectedField);
  const float x = FieldX(f);
  if (IsEndPointField(f)) {
    g.PlotPoint(x, 327);
    g.Draw(look.frameColour);
    g.Draw(kFieldFrame);
    WipeBox(g, x + 1, look.wipeRows, look.wipeWidth);
  } else if (f == 6) {
    g.PlotPoint(x, 345);
    g.Draw(look.frameColour);
    g.Draw(kColourFrame);
  } else {
    return;  // the relation field is never selected
  }
  WriteField(g, text, state, f, look.textColour);
}

}  // namespace

void HighlightField(gfx::Graphics& g, lettering::Lettering& text, const ActivityState& state) {
  DrawFieldLook(g, text, state, kHighlighted);
}

void RestoreField(gfx::Graphics& g, lettering::Lettering& text, const ActivityState& state) {
  DrawFieldLook(g, text, state, kNormal);
}

}  // namespace vortana::activity
