// The square digits of the axis numbers: 4 pixels wide and 5 tall, drawn at one pixel per
// unit from a pen offset from the digit's top-left corner.
#pragma once

#include <array>
#include <string_view>

namespace vortana::lettering {

struct AxisDigitGlyph {
  int penX;  // pixels right of the top-left corner
  std::string_view strokes;
};

// Indexed by the digit. Only the 1 starts away from the corner, in its single column.
inline constexpr std::array<AxisDigitGlyph, 10> AxisDigitFont{{
    {0, "r3 d4 l3 u4"},
    {2, "d4"},
    {0, "r3 d2 l3 d2 r3"},
    {0, "r3 d2 l3 r3 d2 l3"},
    {0, "d2 r3 u2 d4"},
    {0, "r3 l3 d2 r3 d2 l3"},
    {0, "r3 l3 d4 r3 u2 l3"},
    {0, "r3 d4"},
    {0, "r3 d4 l3 u4 d2 r3"},
    {0, "r3 d2 l3 u2 r3 d4 l3"},
}};

}  // namespace vortana::lettering
