// The big filled title letters.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "gfx/graphics.hpp"
#include "lettering/lettering.hpp"

namespace vortana::lettering {

// A big letter is drawn twice: its shadow, then its face a few pixels right of and above it.
// Each pass has its own place in the colour tables, 1 and 2.
enum class BigLetterPass { Shadow = 1, Face = 2 };
inline constexpr std::array<BigLetterPass, 2> kBigLetterPasses{BigLetterPass::Shadow, BigLetterPass::Face};
constexpr std::size_t ColourIndex(BigLetterPass pass) { return static_cast<std::size_t>(pass); }

// How far a face is drawn from its shadow: the wide letters of the title 8 pixels right and 6
// up, the narrow ones 4 and 4.
enum class FaceShift { Wide, Narrow };
constexpr int PassX(FaceShift shift, int x, BigLetterPass pass) {
  return pass == BigLetterPass::Shadow ? x : x + (shift == FaceShift::Wide ? 8 : 4);
}
constexpr int PassY(FaceShift shift, int y, BigLetterPass pass) {
  return pass == BigLetterPass::Shadow ? y : y - (shift == FaceShift::Wide ? 6 : 4);
}

// The colours of a big-letter pass. They stay in the tables for the rest of the run, so that
// text asking for colour index 1 or 2 afterwards comes out in the shadow or the face colour.
void SetBigLetterPassColours(ColourTables& colours, BigLetterPass pass);

// Draws the glyph named `code` at (x, y), its outline at DRAW scale `scale`, in the colours of
// pass `pass` (outline ColorMap2, fill ColorMap), and sets the DRAW scale back to 4. An unknown
// code draws nothing.
void DrawBigLetter(gfx::Graphics& g, const ColourTables& colours, std::string_view code, int x, int y, int scale,
                   BigLetterPass pass);

}  // namespace vortana::lettering
