// The picture a live backend shows of the screen: the colour indexes as last shown and the same
// picture as 32-bit pixels, brought up to date by converting only what changed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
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
  // The picture starts as a screen of colour 0, as a new canvas shows it.
  explicit ShownScreen(const PixelPalette& palette);

  // Converts into the picture the pixels of `now` that differ from it, in groups of 8 columns,
  // and returns the rectangle of whole groups that holds every change: nothing when the picture
  // already shows `now`.
  std::optional<PixelRect> Update(const Framebuffer& now);

  // kScreenWidth x kScreenHeight pixels, top row first. The buffer stays where it is.
  const std::uint32_t* Pixels() const { return pixels_.data(); }

 private:
  PixelPalette palette_;
  Framebuffer shown_;                  // colour indexes of the picture
  std::vector<std::uint32_t> pixels_;  // the picture
};

}  // namespace vortana::gfx
