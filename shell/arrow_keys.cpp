// The arrow keys of the activity screen. Left and right move the selection over the panel
// fields A1, A2, B1, B2 and the colour (the relation box between them is never selected); up and down change the
// selected end point, clamped to its range, or move the colour chooser, which wraps. Each
// press clicks. Every handler first switches all four traps off; the polling loop switches
// them on again on its next pass, so a press that arrives meanwhile is read and ignored.
#include "shell/arrow_keys.hpp"

#include <array>
#include <string_view>

#include "activity/field_highlight.hpp"
#include "activity/panel_layout.hpp"

namespace vortana::shell {
namespace {

// The traps of the four arrow keys, in the order they are switched.
constexpr std::array<gfx::KeyTrap, 4> kArrowTraps{gfx::KeyTrap::Left, gfx::KeyTrap::Right, gfx::KeyTrap::Up,
                                                  gfx::KeyTrap::Down};

constexpr float kFieldClick = 200;  // Hz
constexpr float kValueClick = 100;
constexpr double kClickTicks = 0.01;

struct Ring {
  int x, dy;               // the pen at (x, panel::ChooserY(ColorChoice) + dy)
  int highlighted, plain;  // its colour in each style
  std::string_view figure;
};
// Three nested rectangles around a swatch: white, black and white when selected; the
// swatch's own white outline and the grey ground when not.
constexpr std::array<Ring, 3> kChooserRings{{
    {activity::panel::kSwatchX, -11, 15, 15, activity::panel::kSwatchOutline},
    {599, -12, 0, 7, "r24 d13 l24 u13"},
    {598, -13, 15, 7, "r26 d15 l26 u15"},
}};

int Clamp(int v, int high) { return v > high ? high : (v < 0 ? 0 : v); }

// Moves the chooser frame to colour ColorChoice + step, wrapping within 1 to 15.
void StepColour(Program& p, int step) {
  activity::ActivityState& a = p.activity;
  DrawChooserFrame(p.g, a, ChooserStyle::Plain);
  a.ColorChoice += step;
  if (a.ColorChoice > activity::kHighestColour) a.ColorChoice = 1;
  if (a.ColorChoice < 1) a.ColorChoice = activity::kHighestColour;
  DrawChooserFrame(p.g, a, ChooserStyle::Highlighted);
}

// Steps the selected value: an end point by one within its range, or the colour.
void StepValue(Program& p, int step) {
  activity::ActivityState& a = p.activity;
  switch (a.SelectedField) {
    case activity::Field::A1: a.A1 = Clamp(a.A1 + step, activity::kHighestA); break;
    case activity::Field::A2: a.A2 = Clamp(a.A2 + step, activity::kHighestA); break;
    case activity::Field::B1: a.B1 = Clamp(a.B1 + step, activity::kHighestB); break;
    case activity::Field::B2: a.B2 = Clamp(a.B2 + step, activity::kHighestB); break;
    case activity::Field::Colour: StepColour(p, step); break;
  }
}

// The field `step` places right (+1) or left (-1) of `f`, wrapping from the colour to A1.
activity::Field FieldBeside(activity::Field f, int step) {
  constexpr int kFields = static_cast<int>(activity::Field::Colour) + 1;
  return static_cast<activity::Field>((static_cast<int>(f) + step + kFields) % kFields);
}

// The selection moves `step` fields along the panel, its old field back to normal.
void MoveSelection(Program& p, int step) {
  FieldClick(p.g);
  ArrowTrapsOff(p.g);
  activity::RestoreField(p.g, p.activity);
  p.activity.SelectedField = FieldBeside(p.activity.SelectedField, step);
  activity::HighlightField(p.g, p.activity);
}

// The selected value steps by `step`, and its field shows the new value.
void ChangeValue(Program& p, int step) {
  ValueClick(p.g);
  ArrowTrapsOff(p.g);
  StepValue(p, step);
  activity::HighlightField(p.g, p.activity);
}

}  // namespace

void FieldClick(gfx::Graphics& g) { g.PlaySound(kFieldClick, kClickTicks); }
void ValueClick(gfx::Graphics& g) { g.PlaySound(kValueClick, kClickTicks); }

void ArrowTrapsOn(gfx::Graphics& g) {
  for (const gfx::KeyTrap t : kArrowTraps) g.KeyTrapOn(t);
}

void ArrowTrapsOff(gfx::Graphics& g) {
  for (const gfx::KeyTrap t : kArrowTraps) g.KeyTrapOff(t);
}

void DrawChooserFrame(gfx::Graphics& g, const activity::ActivityState& state, ChooserStyle style) {
  for (const Ring& ring : kChooserRings) {
    g.PlotPoint(static_cast<float>(ring.x), static_cast<float>(activity::panel::ChooserY(state.ColorChoice) + ring.dy));
    g.SetDrawColour(style == ChooserStyle::Highlighted ? ring.highlighted : ring.plain);
    g.Draw(ring.figure);
  }
}

void BindArrowKeys(Program& p) {
  p.g.BindKeyTrap(gfx::KeyTrap::Left, [&p] { OnLeftKey(p); });
  p.g.BindKeyTrap(gfx::KeyTrap::Right, [&p] { OnRightKey(p); });
  p.g.BindKeyTrap(gfx::KeyTrap::Up, [&p] { OnUpKey(p); });
  p.g.BindKeyTrap(gfx::KeyTrap::Down, [&p] { OnDownKey(p); });
}

void OnRightKey(Program& p) { MoveSelection(p, +1); }
void OnLeftKey(Program& p) { MoveSelection(p, -1); }
void OnUpKey(Program& p) { ChangeValue(p, +1); }
void OnDownKey(Program& p) { ChangeValue(p, -1); }

}  // namespace vortana::shell
