// The ear's keys (see plane_ear.hpp).
#include "shell/plane_ear.hpp"

namespace vortana::shell {

std::optional<hearing::Region> RegionHeard(const Program& p) {
  const hearing::Region panel{p.activity.A1, p.activity.A2, p.activity.B1, p.activity.B2};
  switch (p.State) {
    case ScreenState::ActivityPolling: return panel;
    case ScreenState::ExerciseAnswer:
    case ScreenState::ExerciseVerdict: break;
    default: return std::nullopt;
  }
  if (!p.exercise || p.exercise->phase == desafios::ExercisePhase::Result) return std::nullopt;
  // What the plane shows, else the panel's A x B (which holds the given A and B of a task that
  // gives them).
  return desafios::RegionShown(*p.exercise).value_or(panel);
}

// Kept out of the polls that call it: the page's program instruments the functions that can be
// on the stack at a wait, and the ear never waits.
[[gnu::noinline]] void Listen(Program& p, const gfx::Key& key) {
  const std::optional<hearing::EarKey> ear = hearing::EarKeyOf(key);
  if (!ear) return;
  const std::optional<hearing::Region> region = RegionHeard(p);
  if (!region) return;
  p.ear = hearing::Moved(p.ear, *ear);
  if (*ear == hearing::EarKey::Sweep) {
    hearing::Sweep(*region, [&p](const gfx::Voice& v) { p.g.PlayVoice(v); });
  } else if (*ear != hearing::EarKey::Say) {
    p.g.PlayVoice(hearing::VoiceOf(*region, p.ear.x, p.ear.y));
  }
}

}  // namespace vortana::shell
