// Placeholders until the fonts land.
#include "lettering/axis_digits.hpp"
#include "lettering/big_letters.hpp"
#include "lettering/text_renderer.hpp"

namespace vortana::lettering {
void TextRenderer(gfx::Graphics&, const Lettering&) {}
void DrawAxisDigit(gfx::Graphics&, const Lettering&, int) {}
void BigLetterRenderer(gfx::Graphics&, Lettering&) {}
}  // namespace vortana::lettering
