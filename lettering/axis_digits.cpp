// The square digits of the axis numbers, drawn from their table.
#include "lettering/axis_digits.hpp"

#include <stdexcept>

#include "gfx/moves.hpp"
#include "lettering/axis_digit_font.hpp"

namespace vortana::lettering {
namespace {

// The pen moves of the digits' strokes.
constexpr std::array<std::string_view, AxisDigitFont.size()> kDigitStrokes = [] {
  std::array<std::string_view, AxisDigitFont.size()> strokes{};
  for (std::size_t d = 0; d < AxisDigitFont.size(); ++d) strokes[d] = AxisDigitFont[d].strokes;
  return strokes;
}();
constexpr std::size_t kDigitMoveCount = gfx::MoveCountOf(kDigitStrokes);
constexpr gfx::MoveTable<kDigitMoveCount, AxisDigitFont.size()> kDigitMoves(kDigitStrokes);

}  // namespace

void DrawAxisDigit(gfx::Graphics& g, int digit, int x, int y) {
  if (digit < 0 || digit > 9) throw std::out_of_range("axis digit outside 0..9");
  const AxisDigitGlyph& glyph = AxisDigitFont[static_cast<std::size_t>(digit)];
  // The pen's white pixel is where the strokes start, so they cover it in grey.
  g.PlotPoint(static_cast<float>(x + glyph.penX), static_cast<float>(y));
  g.SetDrawColour(gfx::colour::kDarkGrey);
  g.Strokes(kDigitMoves[static_cast<std::size_t>(digit)]);
}

}  // namespace vortana::lettering
