// A × B by ear: a cursor on the whole-number points of the plane, and the tone of each point.
// Pitch follows y (a semitone a unit above 220 Hz), the place between the speakers follows x
// (0 far left, the plane's last column far right), and the wave tells where the point lies: the
// program's square wave inside A × B, a pure tone outside, a narrow pulse on the border, which
// belongs to neither open interval. A sweep plays the region's rows from the lowest up.
#pragma once

#include <optional>
#include <vector>

#include "activity/state.hpp"
#include "gfx/keys.hpp"
#include "gfx/platform.hpp"

namespace vortana::hearing {

using Region = activity::EndPoints;

// Where a whole-number point lies against the open rectangle A × B. A crossed interval holds no
// point and has no border.
enum class Place { Inside, Border, Outside };
Place PlaceOf(const Region& r, int x, int y);

inline constexpr double kLowestHz = 220;  // y = 0
inline constexpr double kStepTicks = 2;   // the tone of a step of the cursor
double PitchOf(int y);
double PanOf(int x);
gfx::Timbre TimbreOf(Place place);
// The inverse of PitchOf and PanOf, as an ear trained on the scale hears them.
int RowOfPitch(double hz);
int ColumnOfPan(double pan);

gfx::Voice VoiceOf(const Region& r, int x, int y, double ticks = kStepTicks);

// The sweep: for each row from B1 to B2 (lowest first) the left border, the points inside as
// one tone placed at their middle, and the right border; the bottom and top rows are border
// from end to end. Nothing for a crossed region. About a second and a half at most.
inline constexpr double kBorderTicks = 0.4;  // a border point of the sweep
inline constexpr double kInsideTicks = 0.6;  // the run of inside points of a row
template <typename Play>
void Sweep(const Region& r, Play play) {
  if (r.A1 > r.A2 || r.B1 > r.B2) return;
  const double middle = (PanOf(r.A1) + PanOf(r.A2)) / 2;
  for (int y = r.B1; y <= r.B2; ++y) {
    const double hz = PitchOf(y);
    const bool edge = y == r.B1 || y == r.B2;  // a whole edge is border; its ends are heard
    play(gfx::Voice{hz, kBorderTicks, PanOf(r.A1), gfx::Timbre::Pulse});
    if (!edge && r.A2 - r.A1 >= 2) play(gfx::Voice{hz, kInsideTicks, middle, gfx::Timbre::Square});
    if (r.A2 != r.A1) play(gfx::Voice{hz, kBorderTicks, PanOf(r.A2), gfx::Timbre::Pulse});
  }
}
std::vector<gfx::Voice> SweepOf(const Region& r);

// The cursor and what the pupil asked of it: `asks` counts the times the point was asked to be
// said, `sweeps` the sweeps played (both for the spoken line's news).
struct PlaneCursor {
  int x = 1;
  int y = 1;
  int asks = 0;
  int sweeps = 0;
  friend bool operator==(const PlaneCursor&, const PlaneCursor&) = default;
};

// The keys of the ear, letters the screens read and ignore: W A S D move the cursor, F says the
// point, V sweeps (either case).
enum class EarKey { Left, Right, Up, Down, Say, Sweep };
std::optional<EarKey> EarKeyOf(const gfx::Key& key);

// The cursor one step in the direction of `k`, held inside the plane (a move and a repeat at
// the edge sound the same point again). Other keys leave it.
PlaneCursor Moved(PlaneCursor c, EarKey k);

}  // namespace vortana::hearing
