// The headless backend: a script of keys and idle stretches played poll by poll.
#include "gfx/headless/headless_platform.hpp"

namespace vortana::gfx {

HeadlessPlatform::HeadlessPlatform(std::vector<ScriptStep> script, std::uint64_t clockSeed)
    : script_(script.begin(), script.end()), clockSeed_(clockSeed) {}

HeadlessPlatform::HeadlessPlatform(KeyScriptReader& reader, std::uint64_t clockSeed)
    : reader_(&reader), clockSeed_(clockSeed) {}

void HeadlessPlatform::Append(const std::vector<ScriptStep>& steps) {
  script_.insert(script_.end(), steps.begin(), steps.end());
}

// At most one step is read from `reader_` at a time, and only once the queue is empty, so appended
// steps play first. The pointer is into the queue and dies when that step is popped.
ScriptStep* HeadlessPlatform::Head() {
  if (script_.empty() && reader_ != nullptr) {
    if (const std::optional<ScriptStep> step = reader_->Next()) script_.push_back(*step);
  }
  return script_.empty() ? nullptr : &script_.front();
}

bool HeadlessPlatform::BeginPoll(const Framebuffer&, bool) {
  ScriptStep* head = Head();
  if (head == nullptr) throw ProgramStopped();
  if (head->idlePolls > 0) {
    // With idle:3 three polls return false. The third brings the count to 0 and must pop the step,
    // since a step left with 0 idle polls would pass for a key.
    if (--head->idlePolls == 0) script_.pop_front();
    return false;
  }
  // A key step stays in the queue until TakeKey, so PeekKey can show it repeatedly.
  return true;
}

std::optional<Key> HeadlessPlatform::PeekKey() {
  const ScriptStep* head = Head();
  if (head == nullptr || head->idlePolls > 0) return std::nullopt;
  return head->key;
}

void HeadlessPlatform::TakeKey() {
  const ScriptStep* head = Head();
  // An idle stretch at the front is left whole; only polls use it up.
  if (head != nullptr && head->idlePolls == 0) script_.pop_front();
}

void HeadlessPlatform::PlayTone(double hz, double ticks) { PlayVoice(hz, ticks, 0, Timbre::Square); }

void HeadlessPlatform::PlayVoice(double hz, double ticks, double pan, Timbre timbre) {
  const RecordedTone t{hz, ticks, pan, timbre};
  if (toneSink_) {
    toneSink_(t);
  } else if (recordTones_) {
    tones_.push_back(t);
  }
}

void HeadlessPlatform::Delay(double seconds, const Framebuffer&) { virtualSeconds_ += seconds; }

}  // namespace vortana::gfx
