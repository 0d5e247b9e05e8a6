// The text renderer and its small stroke font.
#pragma once

#include "gfx/graphics.hpp"
#include "lettering/lettering.hpp"

namespace vortana::lettering {

// Draws TextString at (TextX, TextY) with the small font, at Unit pixels per font unit, in the
// colour ColorMap(ColorIndex). The caller has set the DRAW scale to Scale.
void TextRenderer(gfx::Graphics& g, const Lettering& in);

}  // namespace vortana::lettering
