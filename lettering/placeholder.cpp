// Placeholders until the fonts land.
#include "lettering/axis_digits.hpp"
#include "lettering/big_letters.hpp"

namespace vortana::lettering {
void DrawAxisDigit(gfx::Graphics&, const Lettering&, int) {}
void BigLetterRenderer(gfx::Graphics&, Lettering&) {}
}  // namespace vortana::lettering
