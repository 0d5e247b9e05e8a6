// The arrow keys of the activity screen. Left and right move the selection over the panel
// fields 1, 2, 3, 4 and 6 (the relation field 5 is stepped over); up and down change the
// selected end point, clamped to its range, or move the colour chooser, which wraps. Each
// press clicks. Every handler first switches all four traps off; the polling loop switches
// them on again on its next pass, so a press that arrives meanwhile is read and ignored.
#include "shell/arrow_keys.hpp"

#include <array>
#include <string_view>

#include "activity/field_highlight.hpp"

namespace vortana::shell {
namespace {

constexpr std::array<int, 4> kTrapOrder{gfx::trap::kLeft, gfx::trap::kRight, gfx::trap::kUp, gfx::trap::kDown};

constexpr float kFieldClick = 200;
constexpr float kValueClick = 100;
constexpr double kClickTicks = 0.01;

struct Ring {
  float x, dy;  // the pen at (x, ChooserY + dy)
  std::string_view highlighted, plain;
  std::string_view figure;
};
// Three nested rectangles around a swatch: white, black and white when selected; the
// swatch's own white outline and the grey ground when not.
constexpr std::array<Ring, 3> kChooserRings{{
    {601, -11, "c15", "c15", "r20 d11 l20 u11"},
    {599, -12, "c00", "c07", "r24 d13 l24 u13"},
    {598, -13, "c15", "c07", "r26 d15 l26 u15"},
}};

void TrapsOff(Program& p) {
  for (const int n : kTrapOrder) p.g.KeyTrapOff(n);
}

float Clamp(float v, float high) { return v > high ? high : (v < 0 ? 0 : v); }

void SetChooserY(activity::ActivityState& a) { a.ChooserY = 310 - 20 * (a.ColorChoice - 1); }

// Moves the chooser frame to colour ColorChoice + step, wrapping within 1 to 15.
void StepColour(Program& p, float step) {
  activity::ActivityState& a = p.activity;
  SetChooserY(a);
  DrawChooserFrame(p.g, a, ChooserStyle::Plain);
  a.ColorChoice += step;
  if (a.ColorChoice > 15) a.ColorChoice = 1;
  if (a.ColorChoice < 1) a.ColorChoice = 15;
  SetChooserY(a);
  DrawChooserFrame(p.g, a, ChooserStyle::Highlighted);
  a.PointColor = a.ColorChoice;
}

// Steps the selected value: an end point by one within its range, or the colour.
void StepValue(Program& p, float step) {
  activity::ActivityState& a = p.activity;
  switch (static_cast<int>(a.SelectedField)) {
    case 1: a.A1 = Clamp(a.A1 + step, 26); break;
    case 2: a.A2 = Clamp(a.A2 + step, 26); break;
    case 3: a.B1 = Clamp(a.B1 + step, 18); break;
    case 4: a.B2 = Clamp(a.B2 + step, 18); break;
    case 6: StepColour(p, step); break;
    default: break;
  }
}

}  // namespace

void DrawChooserFrame(gfx::Graphics& g, const activity::ActivityState& state, ChooserStyle style) {
  for (const Ring& ring : kChooserRings) {
    g.PlotPoint(ring.x, state.ChooserY + ring.dy);
    g.Draw(style == ChooserStyle::Highlighted ? ring.highlighted : ring.plain);
    g.Draw(ring.figure);
  }
}

void OnRightKey(Program& p) {
  p.g.PlaySound(kFieldClick, kClickTicks);
  TrapsOff(p);
  activity::RestoreField(p.g, p.text, p.activity);
  float& f = p.activity.SelectedField;
  f += 1;
  if (f == 5) f = 6;
  if (f > 6) f = 1;
  activity::HighlightField(p.g, p.text, p.activity);
}

void OnLeftKey(Program& p) {
  p.g.PlaySound(kFieldClick, kClickTicks);
  TrapsOff(p);
  activity::RestoreField(p.g, p.text, p.activity);
  float& f = p.activity.SelectedField;
  f -= 1;
  if (f == 5) f = 4;
  if (f < 1) f = 6;
  activity::HighlightField(p.g, p.text, p.activity);
}

void OnUpKey(Program& p) {
  p.g.PlaySound(kValueClick, kClickTicks);
  TrapsOff(p);
  StepValue(p, +1);
  activity::HighlightField(p.g, p.text, p.activity);
}

void OnDownKey(Program& p) {
  p.g.PlaySound(kValueClick, kClickTicks);
  TrapsOff(p);
  StepValue(p, -1);
  activity::HighlightField(p.g, p.text, p.activity);
}

}  // namespace vortana::shell
