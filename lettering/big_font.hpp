// The big filled title letters: eleven glyphs, each an outline of DRAW strokes (and for a, e
// and o an inner contour) that is then flood-filled from a seed inside it. Outline starts and
// seeds are pixel offsets from the glyph's reference point and do not scale; only the strokes
// do. The seeds fit the sizes the title draws at: scale 8 for the letters, 12 for the tilde.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vortana::lettering {

struct PixelOffset {
  int dx = 0;
  int dy = 0;
};

// How the pen is placed on the seed: with no colour (a white pixel) or in colour 1. Neither is
// an outline colour, so the fill always runs.
enum class SeedColour : std::uint8_t { None, One };

struct BigGlyph {
  std::string_view code;
  PixelOffset outlineStart;
  // Drawn one after the other, each from where the previous ended; unused entries are empty.
  std::array<std::string_view, 3> outline;
  PixelOffset contourStart;
  std::array<std::string_view, 2> contour;  // empty for letters without a hole
  PixelOffset seed;
  SeedColour seedColour;

  constexpr bool HasContour() const { return !contour[0].empty(); }
};

// A stroke string may hold leading and double blanks, which draw nothing. The codes are compared
// in this order.
inline constexpr std::array<BigGlyph, 11> BigFont{{
    // a
    {"a",
     {1, 0},
     {"r3 u1 r2 u1 r1 u1 r1 u1 r1 u1 r1 d5 r7 u1 r1 u1 l2 u4 r1 u5 r1 u4 r1",
      "u2 l1 u1 l12 d1 l3 d1 l2 d1 l1 d1 l1 d2 l1 d3 l1 d6 r1 d1 d1 r2 d1 r3"},
     {6, -8},
     {"r2 u1 r1 u1 r1 u1 r1 u1 r1 u1 r1 u2 r1 u1 r1 u2 l4 d1 l2 d1 l1 d2 l1 d2", "l1 d3 r1 d1"},
     {5, -15},
     SeedColour::One},
    // ç
    {"cc",
     {0, 0},
     {" r1 d2 r1 d1 r1 d1 r4 u2 l1 u1 l2 u1 r3 u1 r1 u3 l6 u1 l1 u1 l1 u4 r1 u2 r1 u1 r8 u1 r1 u2 l1 u1 l7 d1 l3 d1 l2",
      "d1 l1 d1 l1 d1 l1 d2 l1 d5 r1 d2 r1 d1 r1 d1 r3 d1"},
     {},
     {},
     {10, -6},
     SeedColour::One},
    // e
    {"e",
     {1, 0},
     {"r9 u1 r3 u4 l2 d1 l8 u1 r2 u1 r4 u1 r2 u1 r2 u1 r1 u2 r1 u3",
      "l1 u1 l1 u1 l2 u1 l6 d1 l2 d1 l2 d1 l1 d1 l1 d1 l1 d1 l1 d7", "r1 d1 r1 d1 r1 d1 r1 d1"},
     {3, -18},
     {"r3 u1 r4 u1 r1 u1 r1 u1 l5 d1 l2 d1 l1 d1 l1 d1"},
     {5, -16},
     SeedColour::None},
    // f
    {"f",
     {0, 0},
     {"r4 u1 r1 u1 r1 u1 r1 u2 r1 u2 r1 u4 r1 u5 r1 u4 r6 u1 r1 u3 l5 u4 r4 u1",
      "r1 u3 l5 d1 l2 d1 l1 d1 l1 d1 l1 d1 l1 d3 l3 d1 l1 d3 r2 d5 l1 d4 l1 d4", "l1 d2 l1 d1 l4 d3 r1 d1 r2"},
     {},
     {},
     {10, -8},
     SeedColour::None},
    // l
    {"l",
     {1, 0},
     {"r7 u2 l2 u3 r1 u5 r1 u4 r1 u5 r1 u5 l6 d6 l1 d4 l1 d5 l1 d4 l1 d4 r1 d1"},
     {},
     {},
     {10, -16},
     SeedColour::One},
    // o
    {"o",
     {0, 0},
     {"r7 u1 r2 u1 r2 u1 r1 u1 r1 u3 r1 u5 l1 u2 l1 u1 l2 u1 l2 u1 l7 d1 l2",
      "d1 l2 d1 l2 d1 d1 l1 d2 l1 d5 r1 d2 r1 d1 r1 d1 r1 d1 r10"},
     {0, -8},
     {"r4 u1 r1 u1 r1 u1 r1 u2 r1 u5 l4 d1 l2 d2 l1 d2 l1 d5"},
     {5, -6},
     SeedColour::One},
    // r
    {"r",
     {1, 0},
     {"r6 u1 r1 u3 r1 u2 r1 u1 r1 u2 r1 u1 r1 u1 r1 u1 r2 u1 r3 u3 r1 u1 l3",
      "d1 l2 d1 l1 d1 l1 d1 l1 d1 l1 d1 l1 u3 r1 u3 l7 d7 l1 d4 l1 d5 l1 d1"},
     {},
     {},
     {20, -16},
     SeedColour::One},
    // s
    {"s",
     {1, 0},
     {"r9 u1 r2 u1 r2 u1 r1 u2 r1 u4 l1 u1 l4 u1 l5 u1 l1 u1 r11 u1 r1 u2 l1 u1",
      "l8 d1 l3 d1 l1 d1 l1 d1 l1 d4  r1 d1 r2 d1 r5 d1 r3 d2 l11 d1 l1 d2 r2 d1"},
     {},
     {},
     {10, -6},
     SeedColour::None},
    // u
    {"u",
     {1, 0},
     {"r6 u2 l1 u4 r1 u4 r1 u5 r1 u2 l6 d3 l1 d2 l1 d1 l1 d1 l1 d1 l1 d1 l1 d1 l1 d1 l1 d1",
      "l1 u2 r1 u4 r1 u3 r1 u3 l6 d3 l1 d4 l1 d4 l1 d4 r1 d1 r2 d1 r3 u1 r1 u1",
      "u1 r1 u1 r1 u1 r1 u1 r2 d2 l1 d2 r1 d1 r2 d1"},
     {},
     {},
     {10, -16},
     SeedColour::One},
    // n
    {"n",
     {0, 0},
     {"r6 u2 r1 u2 r1 u2 r1 u1 r1 u2 r1 u1 r1 u1 r1 u2 r1 d5 l1 d7 r7 u2 l1 u5 r1",
      "u4 r1 u4 l1 u1 l2 u1 l3 d1 l1 d1 l2 d1 l1 d1 l1 d1 l1 d1 l1 d1 l1 d1 l1", "u2 r1 u5 l5 d6 l1 d4 l1 d5 l1 d2 r1"},
     {},
     {},
     {10, -10},
     SeedColour::One},
    // the tilde over the o
    {"til", {1, 0}, {"r5 d1 r4 u1 r2 u2 l6 u1 l4 d1 l1 d2"}, {}, {}, {4, -3}, SeedColour::One},
}};

// The glyph whose code equals `code` exactly, or nullptr.
constexpr const BigGlyph* FindBigGlyph(std::string_view code) {
  for (const BigGlyph& glyph : BigFont) {
    if (glyph.code == code) return &glyph;
  }
  return nullptr;
}

}  // namespace vortana::lettering
