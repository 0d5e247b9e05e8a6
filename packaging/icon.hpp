// The program's icon, drawn with its own graphics layer the way the activity screen is drawn: a
// grey plane in a white frame, two axes with ticks, the dotted guides of two intervals and a rain
// of points in the open rectangle between them, projected onto both axes. The icon tool writes it
// to the package's files; the window shows it to the desktop.
#pragma once

#include <cstdint>
#include <vector>

namespace vortana::packaging {

// The icon is laid out on a grid of 64 x 64 cells; a size is a whole number of cells per side.
constexpr int kIconGridCells = 64;
constexpr int kIconMinSize = kIconGridCells;
constexpr int kIconMaxSize = 640;  // the width of the screen

// The SIZE x SIZE icon's pixels, one colour index of the default palette each, top row first.
// `size` is a multiple of kIconGridCells from kIconMinSize to kIconMaxSize.
std::vector<std::uint8_t> RenderIcon(int size);

}  // namespace vortana::packaging
