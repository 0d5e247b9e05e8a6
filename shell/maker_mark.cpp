// The maker's mark: a "V" and a square-topped "A" in a white box, x 0 to 13 and y 0 to 8.
#include "shell/maker_mark.hpp"

namespace vortana::shell {

void DrawMakerMark(gfx::Graphics& g) {
  // A "V" in the first cell, x 2 to 6 and y 2 to 6.
  g.Draw("c15");
  g.PlotPoint(2, 2);
  g.Draw("d2 f2 e2 u2");
  // A square-topped "A" in the second cell, x 8 to 11: the left leg with the bar, then the
  // top with the right leg.
  g.Draw("c15");
  g.PlotPoint(8, 2);
  g.Draw("d4 u2 r3");
  g.Draw("c15");
  g.PlotPoint(8, 2);
  g.Draw("r3 d4");
  // The box around them.
  g.Draw("c15");
  g.PlotPoint(0, 0);
  g.Draw("r13 d08 l13 u08");
}

}  // namespace vortana::shell
