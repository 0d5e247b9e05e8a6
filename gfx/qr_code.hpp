// A QR code as modules, and its picture in the screen's own pixels. The modules come from an
// encoder that the host gives the program (a QR library of the system, or of the page): the
// core links none.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "gfx/graphics.hpp"

namespace vortana::gfx {

struct QrCode {
  int size = 0;                    // modules a side; 0 when there is no code
  std::vector<std::uint8_t> dark;  // size * size, row by row: 1 for a dark module
  bool Dark(int x, int y) const { return dark[static_cast<std::size_t>(y * size + x)] != 0; }
  friend bool operator==(const QrCode&, const QrCode&) = default;
};

// Gives the QR code of `text` at the lowest level of error correction (raised where that costs
// no size) with the smallest version that holds it, or a code of size 0 when none does.
using QrEncoder = std::function<QrCode(std::string_view text)>;

// A reader needs light around the code: four modules on every side.
inline constexpr int kQuietModules = 4;
// Modules of fewer pixels are too fine for a phone's camera across a classroom.
inline constexpr int kLeastModulePixels = 4;

// The side of a module, in pixels, when `code` and its quiet zone fill a square of `box`
// pixels as far as whole pixels allow; 0 when modules of kLeastModulePixels do not fit.
int QrModulePixels(const QrCode& code, int box);

// Draws `code` as dark modules (colour 0) on white (15) with its quiet zone, centred in the
// square of side `box` whose top left corner is (left, top). Draws nothing when it does not fit
// (QrModulePixels is 0). Returns the module side drawn.
int DrawQrCode(Graphics& g, const QrCode& code, int left, int top, int box);

}  // namespace vortana::gfx
