// The pupil's name as the page's field holds it, asked for when a set's results are drawn.
#pragma once

#include <string>

namespace vortana::gfx {

// What Module.pupilName() of the page gives (empty when the page has none).
std::string PupilNameOfPage();

}  // namespace vortana::gfx
