// The big filled title letters.
#pragma once

#include <string_view>

#include "gfx/graphics.hpp"
#include "lettering/lettering.hpp"

namespace vortana::lettering {

// The colours of big-letter pass `pass` (1: the shadow, 2: the face). They stay in the tables
// for the rest of the run, so that text asking for colour index 1 or 2 afterwards comes out in
// the shadow or the face colour.
void SetBigLetterPassColours(ColourTables& colours, int pass);

// Draws the glyph named `code` at (x, y), its outline at DRAW scale `scale`, in the colours of
// pass `pass` (outline ColorMap2, fill ColorMap), and sets the DRAW scale back to 4. An unknown
// code draws nothing.
void DrawBigLetter(gfx::Graphics& g, const ColourTables& colours, std::string_view code, int x, int y, int scale,
                   int pass);

}  // namespace vortana::lettering
