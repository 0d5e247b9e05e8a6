// The picture of the screen, converted where it changed.
#include "gfx/host/shown_screen.hpp"

#include <algorithm>
#include <cstring>

namespace vortana::gfx {
namespace {

// Rows are compared a block of 64 pixels at a time, and a block that changed is converted in
// groups of 8 pixels. A row is a whole number of blocks.
constexpr int kGroup = 8;
constexpr int kBlock = 8 * kGroup;
static_assert(kScreenWidth % kBlock == 0);

std::uint64_t GroupAt(const std::uint8_t* row, int x) {
  std::uint64_t group;
  std::memcpy(&group, row + x, sizeof group);
  return group;
}

bool BlockDiffers(const std::uint8_t* a, const std::uint8_t* b, int x) {
  std::uint64_t difference = 0;
  for (int i = x; i < x + kBlock; i += kGroup) difference |= GroupAt(a, i) ^ GroupAt(b, i);
  return difference != 0;
}

}  // namespace

ShownScreen::ShownScreen(const PixelPalette& palette)
    : palette_(palette), pixels_(kScreenPixels, palette[0]) {}

std::optional<PixelRect> ShownScreen::Update(const Framebuffer& now) {
  int left = kScreenWidth;
  int right = 0;  // one past the last changed column
  int top = kScreenHeight;
  int bottom = 0;  // one past the last changed row
  for (int y = 0; y < kScreenHeight; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * kScreenWidth;
    const std::uint8_t* source = now.Data() + at;
    std::uint8_t* shown = shown_.Data() + at;
    std::uint32_t* out = pixels_.data() + at;
    bool changed = false;
    for (int block = 0; block < kScreenWidth; block += kBlock) {
      if (!BlockDiffers(source, shown, block)) continue;
      for (int x = block; x < block + kBlock; x += kGroup) {
        const std::uint64_t group = GroupAt(source, x);
        if (group == GroupAt(shown, x)) continue;
        std::memcpy(shown + x, &group, sizeof group);
        for (int i = x; i < x + kGroup; ++i) out[i] = palette_[source[i] & 15];
        left = std::min(left, x);
        right = std::max(right, x + kGroup);
        changed = true;
      }
    }
    if (changed) {
      top = std::min(top, y);
      bottom = y + 1;
    }
  }
  if (bottom == 0) return std::nullopt;
  return PixelRect{left, top, right - left, bottom - top};
}

}  // namespace vortana::gfx
