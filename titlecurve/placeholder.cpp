// Placeholders until the title curve lands.
#include "titlecurve/animation.hpp"

namespace vortana::titlecurve {
void BuildCurve(CurveModel&) {}
void RotateAboutZ(CurveModel&) {}
void RotateAboutY(CurveModel&) {}
void DrawCurve(gfx::Graphics&, const TitleAnimation&) {}
void TraceCurve(gfx::Graphics&, const TitleAnimation&) {}
// Draws nothing and leaves the animation untouched; control returns only once a poll leaves 13 or
// 27 in KeyCode.
void AnimateTitleCurve(gfx::Graphics& g, TitleAnimation&, gfx::KeyState& keys) {
  // Without this reset, a 13 or 27 left from earlier would end the loop before its first poll.
  keys.KeyCode = 0;
  while (keys.KeyCode != 13 && keys.KeyCode != 27) g.PollInto(keys);
}
}  // namespace vortana::titlecurve
