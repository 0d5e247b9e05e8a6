// The colour tables of the lettering: the colour drawn for each text colour index, and the
// outline colour of each big-letter pass. The big letters write them; later texts read them.
#pragma once

#include <array>

namespace vortana::lettering {

struct ColourTables {
  std::array<int, 16> ColorMap{};
  std::array<int, 4> ColorMap2{};
};

}  // namespace vortana::lettering
