// The picture of the screen, converted where it changed.
#include "gfx/host/shown_screen.hpp"

#include <algorithm>
#include <cstring>

namespace vortana::gfx {
namespace {

// A block that changed is converted in groups of 8 pixels. A row is a whole number of blocks.
constexpr int kGroup = 8;
constexpr int kBlock = ShownScreen::kBlockColumns;
constexpr int kBlocks = kScreenWidth / kBlock;
// Whole blocks leave no columns over at the right edge, and whole groups keep each 8-byte read
// inside its block.
static_assert(kScreenWidth % kBlock == 0 && kBlock % kGroup == 0);

// Copying the bytes works at any alignment, which a cast to a 64-bit pointer would not. The caller
// keeps x + 8 within the row.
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

// What changed in one block of columns: its columns left..right - 1 of rows top..bottom - 1.
struct Span {
  // The empty span starts with its bounds reversed, so the first minimum and maximum taken replace
  // them; `bottom` stays 0 until a row changes.
  int left = kScreenWidth;
  int right = 0;
  int top = kScreenHeight;
  int bottom = 0;

  bool Changed() const { return bottom > 0; }
  void Add(const Span& s) {
    left = std::min(left, s.left);
    right = std::max(right, s.right);
    top = std::min(top, s.top);
    bottom = std::max(bottom, s.bottom);
  }
};

}  // namespace

// The pixels must always match shown_, since Update converts only groups that differ from it.
ShownScreen::ShownScreen(const PixelPalette& palette) : palette_(palette), pixels_(kScreenPixels, palette[0]) {}

std::span<const PixelRect> ShownScreen::Update(const Framebuffer& now) {
  std::array<Span, kBlocks> blocks{};
  for (int y = 0; y < kScreenHeight; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * kScreenWidth;
    const std::uint8_t* source = now.Data() + at;
    std::uint8_t* shown = shown_.Data() + at;
    std::uint32_t* out = pixels_.data() + at;
    for (int b = 0; b < kBlocks; ++b) {
      const int from = b * kBlock;
      if (!BlockDiffers(source, shown, from)) continue;
      Span& span = blocks[static_cast<std::size_t>(b)];
      for (int x = from; x < from + kBlock; x += kGroup) {
        const std::uint64_t group = GroupAt(source, x);
        if (group == GroupAt(shown, x)) continue;
        // The whole bytes are kept, though only their low four bits choose the colour, so that the
        // next update finds this group equal.
        std::memcpy(shown + x, &group, sizeof group);
        for (int i = x; i < x + kGroup; ++i) out[i] = palette_[source[i] & 15];
        span.left = std::min(span.left, x);
        span.right = std::max(span.right, x + kGroup);
      }
      span.top = std::min(span.top, y);
      // Rows are visited downwards, so the latest changed row is the lowest one and needs no
      // maximum.
      span.bottom = y + 1;
    }
  }
  // Neighbouring blocks that changed make one area.
  int count = 0;
  Span area;
  // The extra step past the last block closes a run that reaches the right edge.
  for (int b = 0; b <= kBlocks; ++b) {
    if (b < kBlocks && blocks[static_cast<std::size_t>(b)].Changed()) {
      area.Add(blocks[static_cast<std::size_t>(b)]);
    } else if (area.Changed()) {
      // If blocks 0, 1 and 3 changed, block 2 closes the first area and block 4 the second.
      areas_[static_cast<std::size_t>(count++)] = {area.left, area.top, area.right - area.left, area.bottom - area.top};
      area = Span{};
    }
  }
  return {areas_.data(), static_cast<std::size_t>(count)};
}

}  // namespace vortana::gfx
