// Row arithmetic for showing the screen in a window: which rows changed since it was last shown,
// where the 4:3 picture goes, and which screen row and column each of its pixels shows.
#pragma once

#include <optional>

#include "gfx/framebuffer.hpp"

namespace vortana::gfx {

// The 350 rows fill a 4:3 picture 480 rows high on a monitor.
inline constexpr int kDisplayHeight = 480;

// Rows first..last (inclusive): the band of rows in which two screens differ.
struct RowSpan {
  int first;
  int last;
};

// The band of rows in which `now` differs from `before`; nothing when they are the same.
std::optional<RowSpan> ChangedRows(const Framebuffer& now, const Framebuffer& before);

// The screen row shown on row `row` of a picture `rows` high (at least the screen's 350): the
// one under the middle of that row, as a renderer's nearest-pixel stretch picks it.
constexpr int SampledRow(int row, int rows) { return (2 * row + 1) * kScreenHeight / (2 * rows); }

// The same for the screen column shown on column `column` of a picture `columns` wide.
constexpr int SampledColumn(int column, int columns) { return (2 * column + 1) * kScreenWidth / (2 * columns); }

// Where the picture goes in a window: its top-left corner and size in window pixels.
struct PictureRect {
  int x;
  int y;
  int width;
  int height;
};

// The 4:3 picture as large as a `width` x `height` window holds it, centred, with black bars
// on the two other sides.
constexpr PictureRect PictureIn(int width, int height) {
  if (width * 3 >= height * 4) {         // wide: full height, bars left and right
    const int w = (8 * height + 3) / 6;  // height x 4/3, rounded
    return {(width - w) / 2, 0, w, height};
  }
  const int h = (6 * width + 4) / 8;  // width x 3/4, rounded
  return {0, (height - h) / 2, width, h};
}

}  // namespace vortana::gfx
