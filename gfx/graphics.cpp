// The graphics and input layer: pen, lines, ellipses, fill, polling and traps, tones, random source.
#include "gfx/graphics.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "gfx/mix_bits.hpp"

namespace vortana::gfx {
namespace {

[[noreturn]] void NotFinite() { throw std::invalid_argument("coordinate is not a finite number"); }

long long RoundHalfEven(double v, long long limit) {
  const auto far = static_cast<double>(limit);
  if (!(v >= -far && v <= far)) {
    if (!std::isfinite(v)) NotFinite();
    v = v < 0 ? -far : far;
  }
  // The limit is a whole number, so clamping before rounding gives what clamping after would.
  // Adding and taking away 1.5 * 2^52 leaves no fraction bits for a value this small: the
  // addition itself rounds, halves to even, in the machine's default rounding.
  constexpr double kRounder = 6755399441055744.0;
  return static_cast<long long>((v + kRounder) - kRounder);
}

constexpr std::uint64_t kLowBits = 0x0101010101010101ULL;
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;

std::uint64_t Word(const std::uint8_t* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// 0x80 in every byte of `w` that is not zero, and nothing else.
std::uint64_t NonZeroBytes(std::uint64_t w) { return (((w & kLow7) + kLow7) | w) & ~kLow7; }

// The first index in [from, to) whose byte is `b`, or `to`.
int FirstOf(const std::uint8_t* row, int from, int to, std::uint8_t b) {
  if (from >= to) return to;
  const void* hit = std::memchr(row + from, b, static_cast<std::size_t>(to - from));
  return hit ? static_cast<int>(static_cast<const std::uint8_t*>(hit) - row) : to;
}

// Rows are read a word at a time below; on a little-endian machine the lowest flagged byte of a
// word is the leftmost pixel.
static_assert(std::endian::native == std::endian::little);

// The first index in [from, to) whose byte is not `b`, or `to`.
int FirstNotOf(const std::uint8_t* row, int from, int to, std::uint8_t b) {
  const std::uint64_t pattern = kLowBits * b;
  int i = from;
  for (; i + 8 <= to; i += 8) {
    if (const std::uint64_t hit = NonZeroBytes(Word(row + i) ^ pattern)) return i + std::countr_zero(hit) / 8;
  }
  for (; i < to; ++i) {
    if (row[i] != b) return i;
  }
  return to;
}

// The last index in [from, to) whose byte is `b`, or from - 1.
int LastOf(const std::uint8_t* row, int from, int to, std::uint8_t b) {
  const std::uint64_t pattern = kLowBits * b;
  int i = to;
  for (; i - 8 >= from; i -= 8) {
    if (const std::uint64_t hit = ~NonZeroBytes(Word(row + i - 8) ^ pattern) & ~kLow7) {
      return i - 8 + (63 - std::countl_zero(hit)) / 8;
    }
  }
  for (; i > from; --i) {
    if (row[i - 1] == b) return i - 1;
  }
  return from - 1;
}

void CheckColour(int colour) {
  if (colour < 0 || colour > 15) throw std::invalid_argument("colour outside 0..15");
}

}  // namespace

long long DrawRef::Rounded() const {
  if (!std::isfinite(value_)) throw std::invalid_argument("DRAW reference is not a finite number");
  return static_cast<long long>(std::nearbyint(value_));
}

Graphics::Graphics(Platform& platform) : platform_(platform), fillSeen_((kScreenPixels + 63) / 64, 0) {}

void Graphics::ClearScreen() {
  screen_.Fill(0);
  drewSinceLastPoll_ = true;
}

void Graphics::Plot(long long x, long long y, int colour) {
  if (trace_ != nullptr) trace_->push_back({TracedMark::Shape::Pixel, x, y, x, y, colour});
  if (!Framebuffer::Contains(x, y)) return;
  screen_.Set(static_cast<int>(x), static_cast<int>(y), static_cast<std::uint8_t>(colour));
  drewSinceLastPoll_ = true;
}

void Graphics::PlotPoint(float x, float y) { PlotPoint(x, y, 15); }

void Graphics::PlotPoint(float x, float y, int colour) {
  CheckColour(colour);
  pen_ = {RoundHalfEven(x, kFarAway), RoundHalfEven(y, kFarAway)};
  Plot(pen_.x, pen_.y, colour);
}

// A straight line, both ends included, clipped to the screen. The minor coordinate of each
// step along the major axis is the exact line rounded half away from the start.
void Graphics::Segment(long long x1, long long y1, long long x2, long long y2, int colour) {
  if (trace_ != nullptr) trace_->push_back({TracedMark::Shape::Line, x1, y1, x2, y2, colour});
  const long long dx = x2 - x1;
  const long long dy = y2 - y1;
  if (Framebuffer::Contains(x1, y1) && Framebuffer::Contains(x2, y2)) {
    OnScreenSegment(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(dx), static_cast<int>(dy), colour);
    return;
  }
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const long long major0 = xMajor ? x1 : y1;
  const long long minor0 = xMajor ? y1 : x1;
  const long long steps = xMajor ? std::llabs(dx) : std::llabs(dy);
  const long long minorSpan = xMajor ? dy : dx;
  const long long majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const long long limit = (xMajor ? kScreenWidth : kScreenHeight) - 1;

  // Only the steps whose major coordinate lies on the screen can plot anything.
  long long first = 0;
  long long last = steps;
  if (majorSign > 0) {
    first = std::max(first, -major0);
    last = std::min(last, limit - major0);
  } else {
    first = std::max(first, major0 - limit);
    last = std::min(last, major0);
  }
  // The minor offset of step i is (2 i |minorSpan| + steps) / (2 steps), rounded down. Each step
  // adds 2 |minorSpan| <= 2 steps to the numerator, so the offset grows by 0 or 1 and is kept
  // as a quotient and a remainder instead of being divided out at every pixel. Coordinates are
  // held within 2^24 of the screen, so nothing overflows.
  if (first > last) return;
  if (minorSpan == 0 && xMajor) {
    // A row: the steps first..last cover one run of it.
    if (y1 < 0 || y1 >= kScreenHeight) return;
    const long long a = major0 + majorSign * first, b = major0 + majorSign * last;
    const long long left = std::min(a, b);
    std::memset(screen_.Data() + y1 * kScreenWidth + left, colour, static_cast<std::size_t>(std::llabs(b - a) + 1));
    drewSinceLastPoll_ = true;
    return;
  }
  if (minorSpan == 0) {
    // A column: the steps first..last go down (or up) one row each.
    if (x1 < 0 || x1 >= kScreenWidth) return;
    const long long a = major0 + majorSign * first, b = major0 + majorSign * last;
    std::uint8_t* pixel = screen_.Data() + std::min(a, b) * kScreenWidth + x1;
    const auto c = static_cast<std::uint8_t>(colour);
    for (long long n = std::llabs(b - a); n >= 0; --n, pixel += kScreenWidth) *pixel = c;
    drewSinceLastPoll_ = true;
    return;
  }
  const long long m = std::llabs(minorSpan);
  const long long minorSign = minorSpan < 0 ? -1 : 1;
  const long long denominator = 2 * std::max(steps, 1LL);
  // From the first step (the usual case) the offset starts at 0 with `steps` left over.
  const long long start = steps != 0 ? 2 * first * m + steps : 0;
  long long quotient = first == 0 ? 0 : start / denominator;
  long long remainder = first == 0 ? start : start % denominator;
  // Pixels are written through a local pointer: a byte store may alias any member, which would
  // make the compiler reload them at every pixel.
  std::uint8_t* const pixels = screen_.Data();
  const auto c = static_cast<std::uint8_t>(colour);
  bool drew = false;
  for (long long i = first; i <= last; ++i) {
    const long long major = major0 + majorSign * i;
    const long long minor = minor0 + minorSign * quotient;
    const long long x = xMajor ? major : minor;
    const long long y = xMajor ? minor : major;
    if (Framebuffer::Contains(x, y)) {
      pixels[y * kScreenWidth + x] = c;
      drew = true;
    }
    remainder += 2 * m;
    if (remainder >= denominator) {
      remainder -= denominator;
      ++quotient;
    }
  }
  if (drew) drewSinceLastPoll_ = true;
}

// The same line as Segment draws, for one whose ends are both on the screen (the strokes of
// text and figures): no step needs clipping.
void Graphics::OnScreenSegment(int x1, int y1, int dx, int dy, int colour) {
  const int adx = std::abs(dx);
  const int ady = std::abs(dy);
  const bool xMajor = adx >= ady;
  const int steps = xMajor ? adx : ady;
  const int m = xMajor ? ady : adx;
  // One pixel further along the major axis, and one further along the minor one.
  const int majorStep = xMajor ? (dx < 0 ? -1 : 1) : (dy < 0 ? -kScreenWidth : kScreenWidth);
  const int minorStep = xMajor ? (dy < 0 ? -kScreenWidth : kScreenWidth) : (dx < 0 ? -1 : 1);
  std::uint8_t* pixel = screen_.Data() + y1 * kScreenWidth + x1;
  const auto c = static_cast<std::uint8_t>(colour);
  drewSinceLastPoll_ = true;
  if (dy == 0) {
    std::memset(dx < 0 ? pixel + dx : pixel, c, static_cast<std::size_t>(adx + 1));
    return;
  }
  // The minor offset of step i is (2 i m + steps) / (2 steps) rounded down, as in Segment; the
  // last step lands on the far end.
  const int denominator = 2 * steps;
  int remainder = steps;
  for (int i = 0; i < steps; ++i) {
    *pixel = c;
    pixel += majorStep;
    remainder += 2 * m;
    if (remainder >= denominator) {
      remainder -= denominator;
      pixel += minorStep;
    }
  }
  *pixel = c;
}

void Graphics::DrawLine(float x1, float y1, float x2, float y2, int colour) {
  CheckColour(colour);
  const long long ax = RoundHalfEven(x1, kFarAway), ay = RoundHalfEven(y1, kFarAway);
  const long long bx = RoundHalfEven(x2, kFarAway), by = RoundHalfEven(y2, kFarAway);
  Segment(ax, ay, bx, by, colour);
  pen_ = {bx, by};
}

void Graphics::FillBox(int left, int top, int right, int bottom, int colour) {
  CheckColour(colour);
  if (trace_ != nullptr) trace_->push_back({TracedMark::Shape::Box, left, top, right, bottom, colour});
  for (int y = std::max(top, 0); y <= std::min(bottom, kScreenHeight - 1); ++y) {
    for (int x = std::max(left, 0); x <= std::min(right, kScreenWidth - 1); ++x) {
      screen_.Set(x, y, static_cast<std::uint8_t>(colour));
    }
  }
  drewSinceLastPoll_ = true;
}

void Graphics::DrawEllipse(float x, float y, float r, int colour) {
  CheckColour(colour);
  if (!(r >= 0 && r <= 100000)) throw std::invalid_argument("ellipse radius outside 0..100000");
  const long long cx = RoundHalfEven(x, kFarAway), cy = RoundHalfEven(y, kFarAway);
  const double rx = r;
  const double ry = 0.73 * r;
  // Walk the columns and then the rows, so that steep and flat parts both close up.
  const long long maxDx = RoundHalfEven(rx, kFarAway);
  for (long long dx = -maxDx; dx <= maxDx; ++dx) {
    const double t = rx > 0 ? std::min(1.0, std::abs(static_cast<double>(dx)) / rx) : 0.0;
    const long long dy = RoundHalfEven(ry * std::sqrt(1.0 - t * t), kFarAway);
    Plot(cx + dx, cy + dy, colour);
    Plot(cx + dx, cy - dy, colour);
  }
  const long long maxDy = RoundHalfEven(ry, kFarAway);
  for (long long dy = -maxDy; dy <= maxDy; ++dy) {
    const double t = ry > 0 ? std::min(1.0, std::abs(static_cast<double>(dy)) / ry) : 0.0;
    const long long dx = RoundHalfEven(rx * std::sqrt(1.0 - t * t), kFarAway);
    Plot(cx + dx, cy + dy, colour);
    Plot(cx - dx, cy + dy, colour);
  }
  pen_ = {cx, cy};
}

// Paints every pixel that is 4-connected to the pen through pixels not of colour `border`,
// each exactly once: the pen's row run between the nearest border pixels (or the screen
// edges), then every run on the row above or below that shares a column with a filled run.
// Whether a pixel already has the fill colour does not matter. Runs are found and painted a
// machine word at a time; a bit per pixel marks what is filled, and only the rows a fill
// touched are cleared afterwards.
void Graphics::Fill(int colour, int border) {
  if (trace_ != nullptr) throw std::logic_error("a flood fill cannot be traced");
  if (!Framebuffer::Contains(pen_.x, pen_.y)) return;
  const int sx = static_cast<int>(pen_.x);
  const int sy = static_cast<int>(pen_.y);
  const auto b = static_cast<std::uint8_t>(border);
  const auto a = static_cast<std::uint8_t>(colour);
  std::uint8_t* const pixels = screen_.Data();
  if (pixels[sy * kScreenWidth + sx] == b) return;

  constexpr int kWordsPerRow = kScreenWidth / 64;
  static_assert(kScreenWidth % 64 == 0);
  auto seen = [&](int x, int y) {
    return (fillSeen_[static_cast<std::size_t>(y * kWordsPerRow + x / 64)] >> (x % 64)) & 1U;
  };
  int topRow = sy;
  int bottomRow = sy;
  // Fills the run through (x, y) and returns its ends.
  auto fillRun = [&](int x, int y) {
    const std::uint8_t* row = pixels + y * kScreenWidth;
    const int left = LastOf(row, 0, x, b) + 1;
    const int right = FirstOf(row, x + 1, kScreenWidth, b) - 1;
    std::memset(pixels + y * kScreenWidth + left, a, static_cast<std::size_t>(right - left + 1));
    // The bits left..right: the words between the end words whole, the end words in part.
    std::uint64_t* words = fillSeen_.data() + y * kWordsPerRow;
    constexpr std::uint64_t kAll = ~std::uint64_t{0};
    const int firstWord = left / 64;
    const int lastWord = right / 64;
    const std::uint64_t fromLeft = kAll << (left % 64);
    const std::uint64_t toRight = kAll >> (63 - right % 64);
    if (firstWord == lastWord) {
      words[firstWord] |= fromLeft & toRight;
    } else {
      words[firstWord] |= fromLeft;
      for (int w = firstWord + 1; w < lastWord; ++w) words[w] = kAll;
      words[lastWord] |= toRight;
    }
    topRow = std::min(topRow, y);
    bottomRow = std::max(bottomRow, y);
    return std::pair{left, right};
  };

  fillStack_.clear();
  const auto [l0, r0] = fillRun(sx, sy);
  fillStack_.push_back({sy, l0, r0, -1});
  fillStack_.push_back({sy, l0, r0, +1});
  while (!fillStack_.empty()) {
    const Span span = fillStack_.back();
    fillStack_.pop_back();
    const int y = span.y + span.direction;
    if (y < 0 || y >= kScreenHeight) continue;
    const std::uint8_t* row = pixels + y * kScreenWidth;
    int x = span.xLeft;
    while (x <= span.xRight) {
      if (row[x] == b) {
        x = FirstNotOf(row, x + 1, span.xRight + 1, b);
        continue;
      }
      if (seen(x, y)) {
        // Runs are filled whole, so the rest of this run is filled too.
        x = FirstOf(row, x + 1, span.xRight + 1, b);
        continue;
      }
      const auto [left, right] = fillRun(x, y);
      fillStack_.push_back({y, left, right, span.direction});
      // The run may reach past its parent on either side; those parts continue backwards.
      if (left < span.xLeft || right > span.xRight) {
        fillStack_.push_back({y, left, right, -span.direction});
      }
      x = right + 1;
    }
  }
  std::fill(fillSeen_.begin() + topRow * kWordsPerRow, fillSeen_.begin() + (bottomRow + 1) * kWordsPerRow, 0);
  drewSinceLastPoll_ = true;
}

void Graphics::PlaySound(float hz, double ticks) {
  if (!(hz >= 37.0F && hz <= 32767.0F)) throw std::invalid_argument("tone frequency outside 37..32767 Hz");
  if (!(ticks >= 0.0 && ticks <= 65535.0)) throw std::invalid_argument("tone duration outside 0..65535 ticks");
  platform_.PlayTone(hz, ticks);
}

void Graphics::PlayVoice(const Voice& v) {
  if (!(v.hz >= 37.0 && v.hz <= 32767.0)) throw std::invalid_argument("tone frequency outside 37..32767 Hz");
  if (!(v.ticks >= 0.0 && v.ticks <= 65535.0)) throw std::invalid_argument("tone duration outside 0..65535 ticks");
  if (!(v.pan >= -1.0 && v.pan <= 1.0)) throw std::invalid_argument("tone position outside -1..1");
  platform_.PlayVoice(v.hz, v.ticks, v.pan, v.timbre);
}

void Graphics::Delay(double seconds) {
  if (!(seconds >= 0.0)) throw std::invalid_argument("delay must not be negative");
  platform_.Delay(seconds, screen_);
}

// --- keyboard -----------------------------------------------------------------------------

std::optional<KeyTrap> TrapForKey(const Key& key) {
  if (!key.extended) return {};
  switch (key.code) {
    case scan::kUp: return KeyTrap::Up;
    case scan::kLeft: return KeyTrap::Left;
    case scan::kRight: return KeyTrap::Right;
    case scan::kDown: return KeyTrap::Down;
    default: return {};
  }
}

TrapState Graphics::TrapStateOf(KeyTrap t) const { return traps_[TrapIndex(t)].state; }

void Graphics::BindKeyTrap(KeyTrap t, std::function<void()> handler) {
  traps_[TrapIndex(t)].handler = std::move(handler);
}

void Graphics::KeyTrapOn(KeyTrap n) {
  Trap& t = traps_[TrapIndex(n)];
  // A trap switched on while its handler runs stays suspended and is re-armed on return.
  if (t.state == TrapState::Off) t.state = TrapState::On;
}

void Graphics::KeyTrapOff(KeyTrap n) {
  Trap& t = traps_[TrapIndex(n)];
  const bool wasTrapping = t.state != TrapState::Off;
  t.state = TrapState::Off;
  // A press of this key still waiting for its handler is dropped. While a handler runs the
  // press being handled is not waiting any more.
  if (wasTrapping && !inHandler_) {
    const std::optional<Key> key = platform_.PeekKey();
    if (key && TrapForKey(*key) == n) platform_.TakeKey();
  }
}

std::optional<Key> Graphics::PollKey() {
  ++polls_;
  const bool drew = drewSinceLastPoll_;
  drewSinceLastPoll_ = false;
  if (!platform_.BeginPoll(screen_, drew)) return {};
  const std::optional<Key> key = platform_.PeekKey();
  if (!key) return {};
  if (const std::optional<KeyTrap> n = TrapForKey(*key)) {
    Trap& t = traps_[TrapIndex(*n)];
    if (t.state == TrapState::On && !inHandler_) {
      // Run the handler at this step boundary; the press never reaches the poll, and the next
      // key becomes pending only once the handler has returned.
      t.state = TrapState::Running;
      inHandler_ = true;
      struct Restore {
        Graphics& g;
        Trap& t;
        ~Restore() {
          g.inHandler_ = false;
          if (t.state == TrapState::Running) t.state = TrapState::On;
        }
      } restore{*this, t};
      if (t.handler) t.handler();
      platform_.TakeKey();
      return {};
    }
    if (t.state != TrapState::Off) return {};
  }
  platform_.TakeKey();
  return key;
}

// --- random -------------------------------------------------------------------------------

float Graphics::Random() {
  const std::uint64_t z = MixBits(randomState_ += kCounterStep);
  return static_cast<float>(z >> 40) * (1.0F / 16777216.0F);
}

void Graphics::SeedRandom(std::uint64_t seed) { randomState_ = seed; }

void Graphics::SeedRandomFromClock() { SeedRandom(fixedSeed_ ? *fixedSeed_ : platform_.TimeOfDaySeed()); }

}  // namespace vortana::gfx
