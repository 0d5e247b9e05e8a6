// The headless backend.
// Implements: keys from a script, delivered one key at a time, with idle stretches of polls;
// a virtual clock (waits return at once); tones recorded, not played; a fixed clock seed; the
// program stops where the script is used up.
// Does not implement: a window, full screen, sound, screenshots, pacing, key repeat.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gfx/platform.hpp"

namespace vortana::gfx {

// One token of a key script: a key, or a stretch of polls that find nothing.
struct ScriptStep {
  Key key{};
  long long idlePolls = 0;  // > 0 for an idle step
};

struct ScriptError : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

// Parses blank-separated tokens: enter, esc, space, up, down, left, right, f1..f10, any single
// printable character, and idle:N. Throws ScriptError naming the first bad token.
std::vector<ScriptStep> ParseKeyScript(std::string_view tokens);

struct RecordedTone {
  double hz;
  double ticks;
};

class HeadlessPlatform : public Platform {
 public:
  explicit HeadlessPlatform(std::vector<ScriptStep> script, std::uint64_t clockSeed = 0);

  bool BeginPoll(const Framebuffer& screen, bool drewSinceLastPoll) override;
  std::optional<Key> PeekKey() override;
  void TakeKey() override;
  void PlayTone(double hz, double ticks) override;
  void Delay(double seconds, const Framebuffer& screen) override;
  std::uint64_t TimeOfDaySeed() override { return clockSeed_; }

  const std::vector<RecordedTone>& Tones() const { return tones_; }
  double VirtualSeconds() const { return virtualSeconds_; }
  bool ScriptUsedUp() const { return script_.empty(); }
  // Adds steps to the end of the script (tests feed keys as they go).
  void Append(const std::vector<ScriptStep>& steps);

 private:
  std::deque<ScriptStep> script_;
  std::vector<RecordedTone> tones_;
  double virtualSeconds_ = 0;
  std::uint64_t clockSeed_;
};

}  // namespace vortana::gfx
