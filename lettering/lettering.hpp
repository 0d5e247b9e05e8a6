// The inputs of the three lettering routines and the colour tables they read. Callers set the
// inputs before each call; the routines only read them (the big letters also write the colour
// tables, which later texts rely on).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vortana::lettering {

struct Lettering {
  // Text renderer inputs.
  std::string TextString;
  float TextX = 0;
  float TextY = 0;
  float Scale = 4;
  float Unit = 1;
  std::int16_t ColorIndex = 0;

  // Big-letter inputs; BigX and BigY are also the anchor of an axis digit.
  std::string BigLetterCode;
  float BigX = 0;
  float BigY = 0;
  // The pass counter of the multi-pass drawings; the big letters read it.
  float I = 0;

  // Colour drawn for each text colour index, and the outline colour of each big-letter pass.
  std::array<float, 16> ColorMap{};
  std::array<float, 4> ColorMap2{};
};

}  // namespace vortana::lettering
