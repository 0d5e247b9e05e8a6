// The maker's mark: a "V" and a square-topped "A" in a white box, x 0 to 13 and y 0 to 8.
#include "shell/maker_mark.hpp"

#include "gfx/figure.hpp"

namespace vortana::shell {

void DrawMakerMark(gfx::Graphics& g) {
  constexpr gfx::Figure kMark[] = {
      {2, 2, "c15", "d2 f2 e2 u2"},      // the "V" in the first cell, x 2 to 6 and y 2 to 6
      {8, 2, "c15", "d4 u2 r3"},         // the "A" in the second cell, x 8 to 11: left leg and bar,
      {8, 2, "c15", "r3 d4"},            // then the top with the right leg
      {0, 0, "c15", "r13 d08 l13 u08"},  // the box around them
  };
  gfx::DrawFigures(g, kMark);
}

}  // namespace vortana::shell
