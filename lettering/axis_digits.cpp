// The square digits of the axis numbers, drawn from their table.
#include "lettering/axis_digits.hpp"

#include <stdexcept>

#include "lettering/axis_digit_font.hpp"

namespace vortana::lettering {

void DrawAxisDigit(gfx::Graphics& g, int digit, int x, int y) {
  if (digit < 0 || digit > 9) throw std::out_of_range("axis digit outside 0..9");
  const AxisDigitGlyph& glyph = AxisDigitFont[static_cast<std::size_t>(digit)];
  // The pen's white pixel is where the strokes start, so they cover it in grey.
  g.PlotPoint(static_cast<float>(x + glyph.penX), static_cast<float>(y));
  g.SetDrawColour(gfx::colour::kDarkGrey);
  g.Draw(glyph.strokes);
}

}  // namespace vortana::lettering
