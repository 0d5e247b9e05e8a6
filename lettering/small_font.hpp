// The small stroke font of the text renderer: capital letters, digits, a few signs and the
// lowercase code letters that stand for accented capitals. A glyph is one or two groups, each a
// start in font units from the cell origin (the cell's left edge on the baseline, y downwards)
// and a DRAW string of pen moves measured in the same units.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "lettering/character_coding.hpp"

namespace vortana::lettering {

struct GlyphGroup {
  int x = 0;
  int y = 0;
  std::string_view strokes;
};

enum class SecondKind : std::uint8_t {
  None,     // one group only
  Strokes,  // an accent, a cedilla, a second dot or a second bar
  Dot,      // a single pixel in the text colour
};

struct SecondGroup {
  SecondKind kind = SecondKind::None;
  GlyphGroup group{};
};

constexpr SecondGroup Strokes(int x, int y, std::string_view strokes) { return {SecondKind::Strokes, {x, y, strokes}}; }
constexpr SecondGroup Dot(int x, int y) { return {SecondKind::Dot, {x, y, {}}}; }

struct SmallGlyph {
  char code;
  GlyphGroup first;
  SecondGroup second{};
  // The braces sit one pixel lower than their start, at every size.
  bool lowered = false;
};

inline constexpr bool kLowered = true;

// A stroke string may start with a blank, which draws nothing. The lowercase letters and a few
// signs are codes, each drawn as what it stands for in the program's character coding
// (kCodedSigns, lettering/character_coding.hpp): "a" Á, "c" Ç, "p" the element-of sign, "<"
// pointing to the right, ";" a comma...; "?" ends a question.
inline constexpr std::array<SmallGlyph, 62> SmallFont{{
    {'#', {0, -3, " r4"}, {}},  // dash at mid height
    {'\'', {0, -7, "e1"}, {}},  // short acute stroke
    {'(', {2, 0, "h2 u4 e2"}, {}},
    {')', {2, 0, "e2 u4 h2"}, {}},
    {'+', {0, -3, "r4 l2 u2 d4"}, {}},
    {'.', {0, 0, " r1 u1 l1 d1"}, {}},  // a small square dot
    {'0', {0, -1, "u5 e1 r2 f1 d5 g1 l2 h1"}, {}},
    {'1', {0, 0, "r4 l2 u7 g2"}, {}},
    {'2', {0, 0, "r4 u1 d1 l4 u1 e4 u1 h1 l2 g1"}, {}},
    {'3', {1, 0, "h1 f1 r2 e1 u2 h1 l1 r1 e1 u1 h1 l2 g1"}, {}},
    {'4', {2, 0, "r2 l1 u7 g4 r5"}, {}},
    {'5', {1, 0, "h1 f1 r2 e1 u2 h1 l3 u3 r4"}, {}},
    {'6', {1, 0, "r2 e1 u2 h1 l3 d3 f1 h1 u4 e2 r1"}, {}},
    {'7', {1, 0, "u2 e3 u2 l4 d1"}, {}},
    {'8', {1, 0, "h1 f1 r2 e1 u2 h1 l2 g1 d2 u2 e1 h1 u1 e1 r2 f1 d1 g1"}, {}},
    {'9', {1, 0, "r1 e2 u4 h1 l2 g1 d2 f1 r3"}, {}},
    {':', {0, 0, " r1 u1 l1 d1"}, Strokes(0, -3, " r1 u1 l1 d1")},  // two small square dots
    {';', {2, 0, "d1 g1"}, {}},                                     // a comma, its tail below the baseline
    {'<', {1, 0, "e3 h3"}, {}},                                     // chevron pointing right
    {'=', {0, -1, "r4"}, Strokes(0, -4, "r4")},
    {'>', {4, 0, "h3 e3"}, {}},                                    // chevron pointing left
    {'?', {0, -5, "e1 r2 f1 g2"}, Strokes(2, 0, " r1 u1 l1 d1")},  // a hook over a small square dot
    {'A', {0, 0, "u5 e1 r2 f1 d5 u3 l4"}, {}},
    {'B', {0, 0, "u6 r3 f1 d1 g1 l3 r3 f1 d1 g1 l3"}, {}},
    {'C', {3, 0, " e1 g1 l2 h1 u4 e1 r2 f1"}, {}},
    {'D', {0, 0, " u6 r3 f1 d4 g1 l3"}, {}},
    {'E', {0, 0, "r4 l4 u3 r2 l2 u3 r4"}, {}},
    {'F', {0, 0, " u6 r4 l4 d3 r2"}, {}},
    {'G', {1, 0, "r3 u3 l1 r1 d3 l3 h1 u4 e1 r2 f1"}, {}},
    {'H', {0, 0, " u6 d3 r4 u3 d6"}, {}},
    {'I', {0, 0, " r4 l2 u6 l2 r4"}, {}},
    {'J', {0, 0, "u2 d2 r2 e1 u5 l1 r2"}, {}},
    {'K', {0, 0, " u6 d3 e3 g3 f3"}, {}},
    {'L', {1, 0, "r3 l3 h1 u5"}, {}},
    {'M', {0, 0, " u6 d1 f2 e2 u1 d6"}, {}},
    {'N', {0, 0, " u6 d1 f4 u5 d6"}, {}},
    {'O', {0, -1, "u4 e1 r2 f1 d4 g1 l2 h1"}, {}},
    {'P', {0, 0, " u6 r3 f1 d1 g1 l3"}, {}},
    {'Q', {0, -1, " u4 e1 r2 f1 d4 g1 l2 h1 f1 e1 f2"}, {}},
    {'R', {0, 0, " u6 r3 f1 d1 g1 l1 f2 d1 u1 h2 l2"}, {}},
    {'S', {0, 0, "r3 e1 u1 h1 l2 h1 u1 e1 r3"}, {}},
    {'T', {0, -6, " r4 l2 d6"}, {}},
    {'U', {1, 0, " h1 u5 d5 f1 r2 e1 u5"}, {}},
    {'V', {2, 0, " h2 u4 d4 f2 e2 u4"}, {}},
    {'W', {0, 0, " u6 d6 u1 e2 f2 d1 u6"}, {}},
    {'X', {0, 0, " u1 e2 h2 u1 d1 f2 e2 u1 d1 g2 f2 d1"}, {}},
    {'Y', {1, 0, "r2 l1 u2 h2 u2 d2 f2 e2 u2"}, {}},
    {'Z', {0, 0, " r4 l4 u1 e4 u1 l4"}, {}},
    {'[', {2, 1, " l2 u9 r2"}, {}},
    {']', {2, 1, " r2 u9 l2"}, {}},
    {'a', {0, 0, "u5 e1 r2 f1 d5 u3 l4"}, Strokes(2, -8, "e1")},        // Á
    {'b', {0, 0, "u5 e1 r2 f1 d5 u3 l4"}, Strokes(2, -8, "h1")},        // À
    {'c', {3, 0, " e1 g1 l2 h1 u4 e1 r2 f1"}, Strokes(2, 0, "d1 g1")},  // Ç
    {'e', {0, 0, "r4 l4 u3 r2 l2 u3 r4"}, Strokes(2, -8, "e1")},        // É
    {'i', {1, 0, " r2 l1 u4 l1"}, Dot(2, -6)},                          // dotted small i
    {'m', {0, 0, "u5 e1 r2 f1 d5 u3 l4"}, Strokes(1, -8, "r2")},        // Ã
    {'n', {0, -1, "u4 e1 r2 f1 d4 g1 l2 h1"}, Strokes(1, -8, "r2")},    // Õ
    {'o', {0, -1, "u4 e1 r2 f1 d4 g1 l2 h1"}, Strokes(2, -8, "e1")},    // Ó
    {'p', {3, 0, "l2 h1 u1 e1 r1 l1 h1 u1 e1 r2"}, {}},                 // ∈
    {'u', {1, 0, " h1 u5 d5 f1 r2 e1 u5"}, Strokes(2, -8, "e1")},       // Ú
    {'{', {2, 0, "l1 h1 u3 h1 e1 u3 e1 r1"}, {}, kLowered},
    {'}', {2, 0, "r1 e1 u3 e1 h1 u3 h1 l1"}, {}, kLowered},
}};

// The place in SmallFont of each character code's glyph, or -1 (the first glyph of a code counts).
inline constexpr std::array<std::int8_t, 256> kSmallGlyphIndex = [] {
  std::array<std::int8_t, 256> index{};
  index.fill(-1);
  for (std::size_t i = SmallFont.size(); i-- > 0;) {
    index[static_cast<unsigned char>(SmallFont[i].code)] = static_cast<std::int8_t>(i);
  }
  return index;
}();

// The glyph of a character code, or nullptr: the blank and every code not listed draw nothing.
constexpr const SmallGlyph* FindSmallGlyph(unsigned char code) {
  const int i = kSmallGlyphIndex[code];
  return i < 0 ? nullptr : &SmallFont[static_cast<std::size_t>(i)];
}

// Every code of the character coding has its glyph.
constexpr bool EveryCodeDrawn() {
  for (const CodedSign& s : kCodedSigns) {
    if (kSmallGlyphIndex[static_cast<unsigned char>(s.code)] < 0) return false;
  }
  return true;
}
static_assert(EveryCodeDrawn(), "a code of kCodedSigns has no glyph in SmallFont");

}  // namespace vortana::lettering
