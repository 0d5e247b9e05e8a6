// The ear's keys on the screens that show the plane: the activity's panel and a set's tasks.
// They are letters the screens read and ignore, so the screens draw and do as they did; the
// ear only moves its cursor and sounds the plane.
#pragma once

#include <optional>

#include "hearing/plane_sound.hpp"
#include "shell/program.hpp"

namespace vortana::shell {

// The A × B the ear hears on the screen now: the panel's on the activity screen and while an
// answer is set on the panel, the given or marked one of a task that shows it, the region
// drawn once a task is over. Nothing on the other screens.
std::optional<hearing::Region> RegionHeard(const Program& p);

// Takes `key` if it is one of the ear's on a screen with a region: moves the cursor and sounds
// its point, counts an ask, or plays the sweep.
void Listen(Program& p, const gfx::Key& key);

}  // namespace vortana::shell
