// The graphics and input layer: the screen, the pen shared by PlotPoint and the drawing
// language, lines, ellipses, flood fill, tones, waits, keyboard polling with arrow-key
// trapping, and the random source. It knows no backend; it reaches the outside world through
// a Platform.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/framebuffer.hpp"
#include "gfx/moves.hpp"
#include "gfx/platform.hpp"

namespace vortana::gfx {

// A DRAW string the interpreter cannot parse is a programming error.
struct DrawSyntaxError : std::logic_error {
  DrawSyntaxError(std::string_view commands, std::size_t position, std::string_view what);
  std::string commands;
  std::size_t position;
};

// The value behind an "=" reference in a DRAW string, with its type.
class DrawRef {
 public:
  DrawRef(float value) : value_(value) {}         // NOLINT(google-explicit-constructor)
  DrawRef(std::int16_t value) : value_(value) {}  // NOLINT(google-explicit-constructor)
  // The referenced value rounded to an integer, halves to even.
  long long Rounded() const;

 private:
  double value_;
};

enum class TrapState { Off, On, Running };

// The traps of the four arrow keys, by their trap numbers.
enum class KeyTrap { Up = 11, Left = 12, Right = 13, Down = 14 };
inline constexpr std::array<KeyTrap, 4> kKeyTraps{KeyTrap::Up, KeyTrap::Left, KeyTrap::Right, KeyTrap::Down};

// The trap of an arrow key, or nothing for every other key.
std::optional<KeyTrap> TrapForKey(const Key& key);

struct Pen {
  long long x = 0;
  long long y = 0;
};

// One mark of a drawing as it was made, in screen pixels (off-screen parts included): a straight
// line with both ends, a single pixel, or a filled box with both corners. A drawing traced this
// way can be printed as lines at any resolution, the same drawing as the screen's.
struct TracedMark {
  enum class Shape { Line, Pixel, Box };
  Shape shape = Shape::Pixel;
  long long x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int colour = 0;
  friend bool operator==(const TracedMark&, const TracedMark&) = default;
};

class Graphics {
 public:
  explicit Graphics(Platform& platform);

  // --- screen -------------------------------------------------------------------------
  void ClearScreen();
  const Framebuffer& Screen() const { return screen_; }
  std::uint8_t Pixel(int x, int y) const { return screen_.At(x, y); }

  // Rounds to the nearest pixel (halves to even), moves the pen there even off screen and
  // plots it in `colour`, or in 15 when no colour is given. The DRAW colour is left alone.
  void PlotPoint(float x, float y);
  void PlotPoint(float x, float y, int colour);

  // Interprets a DRAW string; each "=" takes the next of `refs`.
  void Draw(std::string_view commands, std::initializer_list<DrawRef> refs = {});
  // What the DRAW commands "c", "s" and a pen move do, for a number the program computes: the
  // DRAW colour (0..15), the DRAW scale (1..255, 4 is one pixel per unit), and a line in the
  // DRAW colour from the pen, `dx` and `dy` units away, where the pen then stands.
  void SetDrawColour(int colour);
  void SetDrawScale(int scale);
  void Stroke(int dx, int dy);
  // What a DRAW string of these pen moves does (gfx/moves.hpp).
  void Strokes(std::span<const Move> moves);
  // What the DRAW command "p" does: fills from the pen, up to pixels of colour `border`.
  void FloodFill(int colour, int border);

  void DrawLine(float x1, float y1, float x2, float y2, int colour);
  // A filled box, both corners included, clipped to the screen. The pen stays where it is.
  void FillBox(int left, int top, int right, int bottom, int colour);
  // Ellipse outline with x radius r and y radius 0.73 r.
  void DrawEllipse(float x, float y, float r, int colour);

  // While a trace is given, every line, pixel and box drawn is also added to it, in order (null
  // ends the trace). A flood fill has no shape to trace: one while tracing is a programming error.
  void TraceInto(std::vector<TracedMark>* trace) { trace_ = trace; }

  Pen PenPosition() const { return pen_; }
  int DrawColor() const { return drawColor_; }
  int DrawScale() const { return drawScale_; }

  // --- sound and time -------------------------------------------------------------------
  // f Hz (37 or more) for d ticks of 1/18.2 s, counted in 1/32 tick, at least 1/32 tick.
  void PlaySound(float hz, double ticks);
  // A tone with a wave and a place between the speakers (pan -1 to 1), as PlaySound limits it.
  void PlayVoice(const Voice& v);
  void Delay(double seconds);

  // --- keyboard -------------------------------------------------------------------------
  // The key read, or nothing. The poll is the program's step boundary: a waiting arrow whose
  // trap is on runs its handler here (the press never reaches the poll, which then finds
  // nothing).
  std::optional<Key> PollKey();

  void BindKeyTrap(KeyTrap t, std::function<void()> handler);
  void KeyTrapOn(KeyTrap t);
  void KeyTrapOff(KeyTrap t);
  TrapState TrapStateOf(KeyTrap t) const;
  long long Polls() const { return polls_; }

  // --- random ---------------------------------------------------------------------------
  // Uniform, strictly below 1: k / 2^24 for a whole k in 0 .. 2^24 - 1.
  float Random();
  void SeedRandom(std::uint64_t seed);
  // Seeds from the time of day, or from the fixed seed when one was given.
  void SeedRandomFromClock();
  void FixSeed(std::uint64_t seed) { fixedSeed_ = seed; }

 private:
  struct Trap {
    TrapState state = TrapState::Off;
    std::function<void()> handler;
  };
  struct Span {
    int y, xLeft, xRight, direction;
  };

  // Far enough off screen for every purpose, small enough that no arithmetic overflows.
  static constexpr long long kFarAway = 1LL << 24;

  void Plot(long long x, long long y, int colour);
  void MovePen(long long dx, long long dy);
  void Segment(long long x1, long long y1, long long x2, long long y2, int colour);
  void OnScreenSegment(int x1, int y1, int dx, int dy, int colour);
  void Fill(int colour, int border);
  static std::size_t TrapIndex(KeyTrap t) {
    return static_cast<std::size_t>(t) - static_cast<std::size_t>(KeyTrap::Up);
  }

  Platform& platform_;
  Framebuffer screen_;
  Pen pen_;
  int drawColor_ = 15;
  int drawScale_ = 4;
  bool drewSinceLastPoll_ = true;

  std::array<Trap, 4> traps_{};
  bool inHandler_ = false;
  long long polls_ = 0;

  std::uint64_t randomState_ = 0x853c49e6748fea9bULL;
  std::optional<std::uint64_t> fixedSeed_;

  std::vector<TracedMark>* trace_ = nullptr;

  std::vector<Span> fillStack_;          // reused by every fill
  std::vector<std::uint64_t> fillSeen_;  // one bit per pixel
};

}  // namespace vortana::gfx
