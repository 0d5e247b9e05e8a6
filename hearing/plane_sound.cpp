// A × B by ear (see plane_sound.hpp).
#include "hearing/plane_sound.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace vortana::hearing {
namespace {

// Maps points of the plane to tones and back, and turns key presses into cursor changes. PlaceOf
// sorts a point against the region, TimbreOf turns that into a wave, and VoiceOf joins it with
// pitch and pan. Functions share only constants; a cursor goes in by value and comes back changed.
constexpr int kMidColumn = activity::kHighestA / 2;

// The pitch of each row, a semitone apart (2^(1/12)), worked out once by the compiler.
constexpr std::array<double, activity::kHighestB + 1> kPitches = [] {
  std::array<double, activity::kHighestB + 1> hz{};
  double pitch = kLowestHz;
  for (double& h : hz) {
    h = pitch;
    // Each row multiplies the one before, so row 12 comes to about 440 Hz, an octave above row 0.
    pitch *= 1.0594630943592953;
  }
  return hz;
}();

}  // namespace

Place PlaceOf(const Region& r, int x, int y) {
  // Must come first: with A1 = 5 and A2 = 3, column 5 would otherwise pass the border test below.
  // Equal ends go on and give border but no inside.
  if (r.A1 > r.A2 || r.B1 > r.B2) return Place::Outside;
  if (r.A1 < x && x < r.A2 && r.B1 < y && y < r.B2) return Place::Inside;
  const bool onSide = (x == r.A1 || x == r.A2) && r.B1 <= y && y <= r.B2;
  const bool onEdge = (y == r.B1 || y == r.B2) && r.A1 <= x && x <= r.A2;
  return onSide || onEdge ? Place::Border : Place::Outside;
}

// The clamp keeps the index within the table; rows beyond either end sound like the end row.
double PitchOf(int y) { return kPitches[static_cast<std::size_t>(std::clamp(y, 0, activity::kHighestB))]; }
double PanOf(int x) { return std::clamp((x - kMidColumn) / static_cast<double>(kMidColumn), -1.0, 1.0); }
// Needs hz above zero. Rounding picks the nearest semitone: 440 Hz gives 12 * log2(2) = 12.
int RowOfPitch(double hz) { return static_cast<int>(std::lround(12.0 * std::log2(hz / kLowestHz))); }
int ColumnOfPan(double pan) { return static_cast<int>(std::lround(pan * kMidColumn)) + kMidColumn; }

gfx::Timbre TimbreOf(Place place) {
  switch (place) {
    case Place::Inside: return gfx::Timbre::Square;
    case Place::Border: return gfx::Timbre::Pulse;
    case Place::Outside: return gfx::Timbre::Sine;
  }
  return gfx::Timbre::Sine;
}

gfx::Voice VoiceOf(const Region& r, int x, int y, double ticks) {
  return {PitchOf(y), ticks, PanOf(x), TimbreOf(PlaceOf(r, x, y))};
}

std::vector<gfx::Voice> SweepOf(const Region& r) {
  std::vector<gfx::Voice> tones;
  Sweep(r, [&tones](const gfx::Voice& v) { tones.push_back(v); });
  return tones;
}

std::optional<EarKey> EarKeyOf(const gfx::Key& key) {
  if (key.extended) return std::nullopt;
  struct Letter {
    char letter;
    EarKey ear;
  };
  constexpr std::array<Letter, 6> kLetters{{{'a', EarKey::Left},
                                            {'d', EarKey::Right},
                                            {'w', EarKey::Up},
                                            {'s', EarKey::Down},
                                            {'f', EarKey::Say},
                                            {'v', EarKey::Sweep}}};
  // Folds capitals only: 'W' is 87 - 65 + 97 = 119, 'w'.
  const char c = static_cast<char>(key.code >= 'A' && key.code <= 'Z' ? key.code - 'A' + 'a' : key.code);
  for (const Letter& l : kLetters) {
    if (l.letter == c) return l.ear;
  }
  return std::nullopt;
}

PlaneCursor Moved(PlaneCursor c, EarKey k) {
  switch (k) {
    case EarKey::Left: c.x = std::max(0, c.x - 1); break;
    case EarKey::Right: c.x = std::min(activity::kHighestA, c.x + 1); break;
    case EarKey::Up: c.y = std::min(activity::kHighestB, c.y + 1); break;
    case EarKey::Down: c.y = std::max(0, c.y - 1); break;
    // The point stays put, but the new count makes the cursor unequal to its earlier self.
    case EarKey::Say: ++c.asks; break;
    case EarKey::Sweep: ++c.sweeps; break;
  }
  return c;
}

}  // namespace vortana::hearing
