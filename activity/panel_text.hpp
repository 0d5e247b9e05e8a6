// Helpers shared by the activity's drawings: the small-font text calls at one pixel per unit,
// the number text of an end point and the end point shown by each panel field.
#pragma once

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "activity/state.hpp"
#include "gfx/graphics.hpp"
#include "lettering/lettering.hpp"
#include "lettering/text_renderer.hpp"

namespace vortana::activity::detail {

// Scale 4, one pixel per font unit, and the DRAW scale to match.
inline void SetTextScale(gfx::Graphics& g, lettering::Lettering& text) {
  text.Scale = 4;
  text.Unit = text.Scale / 4;
  g.Draw("s=", {text.Scale});
}

// One text at the scale already set.
inline void WriteText(gfx::Graphics& g, lettering::Lettering& text, float x, float y, std::int16_t colourIndex,
                      std::string_view s) {
  text.TextX = x;
  text.TextY = y;
  text.ColorIndex = colourIndex;
  text.TextString = std::string(s);
  lettering::TextRenderer(g, text);
}

// A number as the usual number-to-text conversion writes it: a blank where the sign of a
// non-negative number would be, then the digits (5 gives " 5", 12 gives " 12"). The values
// shown are whole numbers, written as integers (the web build's C++ library has no
// floating-point to_chars).
inline std::string NumberText(float v) {
  const long long whole = std::llround(v);  // no "-0" either
  char digits[32];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, whole);
  std::string s(digits, ec == std::errc{} ? end : digits);
  return whole < 0 ? s : " " + s;
}

// The end point that panel field f (1 to 4) shows.
inline float FieldValue(const ActivityState& state, int f) {
  switch (f) {
    case 1: return state.A1;
    case 2: return state.A2;
    case 3: return state.B1;
    default: return state.B2;
  }
}

// The colour number a state value holds.
inline int ColourOf(float value) { return static_cast<int>(gfx::DrawRef(value).Rounded()); }

}  // namespace vortana::activity::detail
