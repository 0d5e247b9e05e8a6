// The text renderer: one line in the small stroke font.
#pragma once

#include <string_view>

#include "gfx/graphics.hpp"

namespace vortana::lettering {

// Every character takes a cell of this many font units, glyph or not.
inline constexpr int kCellUnits = 8;

// Draws `text` from (x, y), the left edge of its first cell on the baseline, in `colour`, at
// `unit` pixels per font unit (DRAW scale 4 * unit, set back to 4 afterwards).
void DrawText(gfx::Graphics& g, std::string_view text, int x, int y, int colour, int unit = 1);

// A text of a screen with its place: the left edge of its first cell and its baseline, and its
// size in pixels per font unit.
struct PlacedText {
  std::string_view text;
  int x;
  int y;
  int unit = 1;
};

// Draws `t` `left` pixels left of and `up` pixels above its place: bold and shadowed lettering
// is the same text drawn a pixel or two apart.
void DrawText(gfx::Graphics& g, const PlacedText& t, int colour, int left = 0, int up = 0);

// The left edge that centres `text`, `unit` pixels per font unit, on column `centre`.
constexpr int CentredX(std::string_view text, int centre, int unit = 1) {
  return centre - static_cast<int>(text.size()) * kCellUnits * unit / 2;
}

// The place of a text centred on a column: the column, the baseline, and the size.
struct CentredPlace {
  int centre;
  int y;
  int unit = 1;
};

// `text` at `p`, its left edge computed from its cells.
constexpr PlacedText Centred(std::string_view text, CentredPlace p) {
  return {text, CentredX(text, p.centre, p.unit), p.y, p.unit};
}

}  // namespace vortana::lettering
