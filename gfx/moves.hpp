// Pen moves read ahead of time from DRAW strings of moves alone (u d l r e f g h, each with its
// number), for the strings of constant tables that are drawn over and over, such as the glyphs of
// the fonts. The tables stay as written; a table of moves made from them at compile time gives
// the same moves the drawing language would make, without reading the strings at every drawing.
// A string with anything else in it does not compile.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

namespace vortana::gfx {

// One pen move, in DRAW units.
struct Move {
  std::int8_t dx;
  std::int8_t dy;
};

// The direction of each pen-move letter, a to z; every other letter stays at no move.
struct Step {
  int dx = 0;
  int dy = 0;
};
inline constexpr std::array<Step, 26> kSteps = [] {
  std::array<Step, 26> steps{};
  auto set = [&](char letter, int dx, int dy) { steps[static_cast<std::size_t>(letter - 'a')] = {dx, dy}; };
  set('u', 0, -1);
  set('d', 0, 1);
  set('l', -1, 0);
  set('r', 1, 0);
  set('e', 1, -1);
  set('f', 1, 1);
  set('g', -1, 1);
  set('h', -1, -1);
  return steps;
}();

// The direction of `letter` (lowercase), or no move when it is no pen-move letter.
constexpr Step StepOf(char letter) {
  return letter >= 'a' && letter <= 'z' ? kSteps[static_cast<std::size_t>(letter - 'a')] : Step{};
}

// A DRAW command letter as the language reads it: either case.
constexpr char Lowercase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

namespace moves {

constexpr bool IsBlank(char c) { return c == ' '; }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the moves of `text` as the drawing language does (letters of either case, blanks
// anywhere, leading zeros), giving each to `use`; returns how many there are.
template <typename Use>
constexpr std::size_t Read(std::string_view text, Use use) {
  std::size_t count = 0;
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && IsBlank(text[i])) ++i;
  };
  for (skipBlanks(); i < text.size(); skipBlanks()) {
    const Step step = StepOf(Lowercase(text[i]));
    ++i;
    if (step.dx == 0 && step.dy == 0)
      throw std::logic_error("a table of moves holds a DRAW command that is no pen move");
    skipBlanks();
    if (i == text.size() || !IsDigit(text[i])) throw std::logic_error("a pen move without its number");
    int n = 0;
    for (; i < text.size() && (IsDigit(text[i]) || IsBlank(text[i])); ++i) {
      if (IsDigit(text[i])) n = n * 10 + (text[i] - '0');
      if (n > 127) throw std::logic_error("a pen move too long for a table of moves");
    }
    use(Move{static_cast<std::int8_t>(step.dx * n), static_cast<std::int8_t>(step.dy * n)});
    ++count;
  }
  return count;
}

constexpr std::size_t CountOf(std::string_view text) {
  return Read(text, [](Move) {});
}

}  // namespace moves

// The moves of `Strings` strings, one after the other; Table(i) is those of string i.
template <std::size_t Moves, std::size_t Strings>
class MoveTable {
 public:
  template <typename Texts>
  constexpr explicit MoveTable(const Texts& texts) {
    static_assert(Moves <= 65535, "a table of moves holds at most 65535 moves");
    std::size_t at = 0;
    for (std::size_t s = 0; s < Strings; ++s) {
      begin_[s] = static_cast<std::uint16_t>(at);
      moves::Read(texts[s], [&](Move m) { moves_[at++] = m; });
    }
    begin_[Strings] = static_cast<std::uint16_t>(at);
  }
  constexpr std::span<const Move> operator[](std::size_t s) const {
    return {moves_.data() + begin_[s], static_cast<std::size_t>(begin_[s + 1] - begin_[s])};
  }

 private:
  std::array<Move, Moves> moves_{};
  std::array<std::uint16_t, Strings + 1> begin_{};
};

// How many moves all of `texts` hold.
template <typename Texts>
constexpr std::size_t MoveCountOf(const Texts& texts) {
  std::size_t n = 0;
  for (std::string_view text : texts) n += moves::CountOf(text);
  return n;
}

}  // namespace vortana::gfx
