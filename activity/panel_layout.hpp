// The layout of the panel under the plane and of the colour column beside it: the boxes of
// the fields, the highlight frame of the colour field and the swatches.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "activity/state.hpp"
#include "words/screens.hpp"

namespace vortana::activity::panel {

// Every box of the panel has its top-left corner on this row; the panel's texts stand on the
// baseline of its captions.
inline constexpr int kBoxTop = 327;
inline constexpr int kTextY = words::screens::kPanelY;

inline constexpr std::string_view kFieldBox = "r23 d15 l23 u15";

struct Box {
  int x;  // the left edge
  std::string_view outline;
};

// The six boxes from left to right: A1, A2, B1, B2, the relation and the colour.
inline constexpr std::array<Box, 6> kBoxes{{
    {66, kFieldBox},
    {106, kFieldBox},
    {226, kFieldBox},
    {266, kFieldBox},
    {384, "r118 d16 l118 u16"},
    {586, kFieldBox},
}};
inline constexpr std::size_t kRelationBox = 4;
inline constexpr std::size_t kColourBox = 5;

// Left edge of the box of an end-point field (A1 to B2).
constexpr int EndPointBoxX(Field f) { return kBoxes[static_cast<std::size_t>(f)].x; }

// The colour field is highlighted by a larger frame around its label, drawn up from here.
inline constexpr int kColourFrameX = 591;
inline constexpr int kColourFrameY = 345;
inline constexpr std::string_view kColourFrame = "r40 u20 l40 d20";

// The column of the fifteen colour swatches, colour 1 at the bottom. Each is outlined from
// (kSwatchX, SwatchBottom(c) - 11) and filled on the ten rows above its bottom row.
inline constexpr int kSwatchX = 601;
inline constexpr std::string_view kSwatchOutline = "r20 d11 l20 u11";
constexpr int SwatchBottom(int colour) { return 330 - 20 * colour; }

// The row the colour chooser's frame is placed by: the bottom row of the chosen swatch.
constexpr int ChooserY(int colourChoice) { return SwatchBottom(colourChoice); }

}  // namespace vortana::activity::panel
