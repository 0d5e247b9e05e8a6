// The headless backend.
// Implements: keys from a script, read as it plays and delivered one key at a time, with idle
// stretches of polls; a virtual clock (waits return at once); tones recorded (when asked), not
// played; a fixed clock seed; the program stops where the script is used up.
// Does not implement: a window, full screen, sound, screenshots, pacing, key repeat.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gfx/headless/key_script.hpp"
#include "gfx/platform.hpp"

namespace vortana::gfx {

struct RecordedTone {
  double hz;
  double ticks;
  double pan = 0;
  Timbre timbre = Timbre::Square;
};

class HeadlessPlatform : public Platform {
 public:
  explicit HeadlessPlatform(std::vector<ScriptStep> script, std::uint64_t clockSeed = 0);
  // Plays the steps of `reader` as they are read, after any steps appended; the reader must
  // outlive the platform.
  HeadlessPlatform(KeyScriptReader& reader, std::uint64_t clockSeed);

  bool BeginPoll(const Framebuffer& screen, bool drewSinceLastPoll) override;
  std::optional<Key> PeekKey() override;
  void TakeKey() override;
  void PlayTone(double hz, double ticks) override;
  void PlayVoice(double hz, double ticks, double pan, Timbre timbre) override;
  void Delay(double seconds, const Framebuffer& screen) override;
  std::uint64_t TimeOfDaySeed() override { return clockSeed_; }

  // Tones are recorded unless switched off; a long script that nobody asks the tones of then
  // plays in constant memory. They are kept in blocks, so a long list grows without copying.
  void RecordTones(bool on) { recordTones_ = on; }
  // Hands each tone to `sink` as it is played instead of keeping it.
  void SendTones(std::function<void(const RecordedTone&)> sink) { toneSink_ = std::move(sink); }
  const std::deque<RecordedTone>& Tones() const { return tones_; }
  double VirtualSeconds() const { return virtualSeconds_; }
  bool ScriptUsedUp() { return !Head(); }
  // Adds steps to the end of the script (tests feed keys as they go).
  void Append(const std::vector<ScriptStep>& steps);

 private:
  // The step being played, read from the stream when the queue is empty; null at the end.
  ScriptStep* Head();

  std::deque<ScriptStep> script_;
  KeyScriptReader* reader_ = nullptr;
  std::deque<RecordedTone> tones_;
  bool recordTones_ = true;
  std::function<void(const RecordedTone&)> toneSink_;
  double virtualSeconds_ = 0;
  std::uint64_t clockSeed_;
};

}  // namespace vortana::gfx
