// The 640 x 350 screen as one colour index (0..15) per pixel, top row first.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vortana::gfx {

// Holds the picture as a flat run of bytes, which Graphics draws into and hands to the platform at
// each poll. Single pixels go through Contains and then Set, while row and fill code works
// directly on the bytes from Data. The width must stay a multiple of 64, because the flood fill
// marks pixels in whole 64-bit words per row.
inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 350;
inline constexpr int kScreenPixels = kScreenWidth * kScreenHeight;

struct Rgb {
  std::uint8_t r, g, b;
};

// The screen's sixteen colours, by index.
// clang-format off
inline constexpr std::array<Rgb, 16> kDefaultPalette{{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};
// clang-format on

// The names of the colours the screens use.
namespace colour {
inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kGreen = 2;
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kGrey = 7;
inline constexpr int kDarkGrey = 8;
inline constexpr int kYellow = 14;
inline constexpr int kWhite = 15;
}  // namespace colour

class Framebuffer {
 public:
  Framebuffer() : pixels_(kScreenPixels, 0) {}

  // Takes long long so that a pen position far off the screen can be tested before it is narrowed
  // to int.
  static constexpr bool Contains(long long x, long long y) {
    return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
  }
  // Unchecked, so x and y must already be on the screen; pixel (3, 2) is byte 2 * 640 + 3 = 1283.
  std::uint8_t At(int x, int y) const { return pixels_[static_cast<std::size_t>(y * kScreenWidth + x)]; }
  void Set(int x, int y, std::uint8_t colour) { pixels_[static_cast<std::size_t>(y * kScreenWidth + x)] = colour; }
  void Fill(std::uint8_t colour) { std::fill(pixels_.begin(), pixels_.end(), colour); }

  const std::uint8_t* Data() const { return pixels_.data(); }
  // Writes through this pointer are not recorded here; Graphics sets drewSinceLastPoll_ itself.
  std::uint8_t* Data() { return pixels_.data(); }
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

 private:
  std::vector<std::uint8_t> pixels_;
};

}  // namespace vortana::gfx
