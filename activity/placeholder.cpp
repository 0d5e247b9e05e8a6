// Placeholders until the activity screen lands.
#include "activity/field_highlight.hpp"
#include "activity/plane.hpp"
#include "activity/product_run.hpp"

namespace vortana::activity {
void DrawPlane(gfx::Graphics&, lettering::Lettering&, const ActivityState&) {}
void HighlightField(gfx::Graphics&, lettering::Lettering&, const ActivityState&) {}
void RestoreField(gfx::Graphics&, lettering::Lettering&, const ActivityState&) {}
void ShowReturnPrompt(gfx::Graphics&, lettering::Lettering&) {}
// Draws nothing and leaves the state alone; control stays here until a poll puts 13 in KeyCode,
// and the caller gets the keys back with that 13 still set.
void ShowProduct(gfx::Graphics& g, lettering::Lettering&, ActivityState&, gfx::KeyState& keys) {
  // A 13 left over from an earlier key would otherwise end the loop before its first poll.
  keys.KeyCode = 0;
  while (keys.KeyCode != 13) g.PollInto(keys);
}
void ClearRun(gfx::Graphics&, ActivityState&) {}
}  // namespace vortana::activity
