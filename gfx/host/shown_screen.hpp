// The picture a live backend shows of the screen: the colour indexes as last shown and the same
// picture as 32-bit pixels, brought up to date by converting only what changed.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "gfx/framebuffer.hpp"

namespace vortana::gfx {

// The 32-bit pixel of each colour index, in the byte order of the picture.
using PixelPalette = std::array<std::uint32_t, 16>;

// Columns x .. x + width - 1 of rows y .. y + height - 1.
struct PixelRect {
  int x;
  int y;
  int width;
  int height;
};

class ShownScreen {
 public:
  // Rows are compared a block of this many columns at a time.
  static constexpr int kBlockColumns = 64;
  // Changes in blocks with an unchanged block between them are apart: at most this many areas.
  static constexpr int kMaxAreas = (kScreenWidth / kBlockColumns + 1) / 2;

  // The picture starts as a screen of colour 0, as a new canvas shows it.
  explicit ShownScreen(const PixelPalette& palette);

  // Converts into the picture the pixels of `now` that differ from it, in groups of 8 columns,
  // and returns, left to right, the rectangles of whole groups that hold every change: one for
  // each run of neighbouring blocks of columns that changed (two curves far apart are two small
  // rectangles, not one wide one). None when the picture already shows `now`. The rectangles
  // stay valid until the next update.
  std::span<const PixelRect> Update(const Framebuffer& now);

  // kScreenWidth x kScreenHeight pixels, top row first. The buffer stays where it is.
  const std::uint32_t* Pixels() const { return pixels_.data(); }

 private:
  PixelPalette palette_;
  Framebuffer shown_;                  // colour indexes of the picture
  std::vector<std::uint32_t> pixels_;  // the picture
  std::array<PixelRect, kMaxAreas> areas_{};
};

}  // namespace vortana::gfx
