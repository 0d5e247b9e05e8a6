// Row arithmetic for showing the screen in a window: which rows changed since it was last shown,
// and which screen row each row of a taller picture shows.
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

}  // namespace vortana::gfx
