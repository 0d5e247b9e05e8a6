// The DRAW pen-command language: u d l r e f g h n move the pen (drawing a line in the DRAW
// colour), c n sets the colour, s n the scale, p a,b flood-fills. Blanks are ignored, numbers
// may have leading zeros, and "=" stands for the value of the next reference.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "gfx/graphics.hpp"

namespace vortana::gfx {
namespace {

std::string Describe(std::string_view commands, std::size_t position, std::string_view what) {
  std::string message = "DRAW \"";
  message += commands;
  message += "\": ";
  message += what;
  message += " at position ";
  message += std::to_string(position);
  return message;
}

using moves::IsDigit;

// Reads a DRAW string from left to right. The text is walked with a pointer, as every figure
// and every glyph of every text goes through here.
class Parser {
 public:
  Parser(std::string_view text, std::initializer_list<DrawRef> refs)
      : text_(text), at_(text.data()), end_(text.data() + text.size()), ref_(refs.begin()), refsEnd_(refs.end()) {}

  [[noreturn]] void Fail(std::size_t at, std::string_view what) const { throw DrawSyntaxError(text_, at, what); }

  void SkipBlanks() {
    while (at_ != end_ && *at_ == ' ') ++at_;
  }
  bool AtEnd() {
    SkipBlanks();
    return at_ == end_;
  }
  std::size_t Position() const { return static_cast<std::size_t>(at_ - text_.data()); }
  char Next() { return *at_++; }
  bool Accept(char c) {
    SkipBlanks();
    if (at_ != end_ && *at_ == c) {
      ++at_;
      return true;
    }
    return false;
  }

  // A whole number (blanks between its digits are skipped), or "=" and the next reference.
  long long Number() {
    SkipBlanks();
    const std::size_t start = Position();
    if (at_ != end_ && *at_ == '=') {
      ++at_;
      if (ref_ == refsEnd_) Fail(start, "\"=\" with no reference left");
      return (ref_++)->Rounded();
    }
    if (at_ == end_ || !IsDigit(*at_)) Fail(start, "a number is missing");
    long long value = 0;
    for (; at_ != end_; ++at_) {
      const char c = *at_;
      if (c == ' ') continue;
      if (!IsDigit(c)) break;
      value = value * 10 + (c - '0');
      if (value > 32767) Fail(start, "number larger than 32767");
    }
    return value;
  }

  long long NumberIn(long long low, long long high, std::string_view what) {
    SkipBlanks();
    const std::size_t start = Position();
    const long long value = Number();
    if (value < low || value > high) Fail(start, what);
    return value;
  }

  void CheckAllRefsUsed() const {
    if (ref_ != refsEnd_) Fail(text_.size(), "more references than \"=\" signs");
  }

 private:
  std::string_view text_;
  const char* at_;
  const char* end_;
  const DrawRef* ref_;
  const DrawRef* refsEnd_;
};

}  // namespace

DrawSyntaxError::DrawSyntaxError(std::string_view text, std::size_t at, std::string_view what)
    : std::logic_error(Describe(text, at, what)), commands(text), position(at) {}

void Graphics::Draw(std::string_view commands, std::initializer_list<DrawRef> refs) {
  Parser p(commands, refs);
  while (!p.AtEnd()) {
    const std::size_t at = p.Position();
    const char command = Lowercase(p.Next());
    // The pen moves are looked up rather than switched on: the letters of a figure come in no
    // order a branch predictor could learn.
    if (const Step step = StepOf(command); step.dx != 0 || step.dy != 0) {
      const long long n = p.Number();
      MovePen(step.dx * n, step.dy * n);
      continue;
    }
    switch (command) {
      case 'c': drawColor_ = static_cast<int>(p.NumberIn(0, 15, "colour outside 0..15")); continue;
      case 's': drawScale_ = static_cast<int>(p.NumberIn(1, 255, "scale outside 1..255")); continue;
      case 'p': {
        const auto fillColour = static_cast<int>(p.NumberIn(0, 15, "fill colour outside 0..15"));
        if (!p.Accept(',')) p.Fail(p.Position(), "\",\" and a border colour are missing");
        const auto border = static_cast<int>(p.NumberIn(0, 15, "border colour outside 0..15"));
        Fill(fillColour, border);
        continue;
      }
      default: p.Fail(at, "unknown command");
    }
  }
  p.CheckAllRefsUsed();
}

// A move of `dx` and `dy` units: each scaled by the DRAW scale, truncated towards zero.
void Graphics::MovePen(long long dx, long long dy) {
  const long long toX = std::clamp(pen_.x + dx * drawScale_ / 4, -kFarAway, kFarAway);
  const long long toY = std::clamp(pen_.y + dy * drawScale_ / 4, -kFarAway, kFarAway);
  Segment(pen_.x, pen_.y, toX, toY, drawColor_);
  pen_ = {toX, toY};
}

void Graphics::Stroke(int dx, int dy) { MovePen(dx, dy); }

void Graphics::Strokes(std::span<const Move> moves) {
  for (const Move& m : moves) MovePen(m.dx, m.dy);
}

void Graphics::SetDrawColour(int colour) {
  if (colour < 0 || colour > 15) throw std::invalid_argument("DRAW colour outside 0..15");
  drawColor_ = colour;
}

void Graphics::FloodFill(int colour, int border) {
  if (colour < 0 || colour > 15 || border < 0 || border > 15) throw std::invalid_argument("fill colour outside 0..15");
  Fill(colour, border);
}

void Graphics::SetDrawScale(int scale) {
  if (scale < 1 || scale > 255) throw std::invalid_argument("DRAW scale outside 1..255");
  drawScale_ = scale;
}

}  // namespace vortana::gfx
