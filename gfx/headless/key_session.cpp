// Recording a session as a key script, and playing one back on a live platform.
#include "gfx/headless/key_session.hpp"

#include <utility>

namespace vortana::gfx {

RecordingPlatform::RecordingPlatform(Platform& inner, std::uint64_t seed, std::string_view preset, Finished finished,
                                     std::string_view set)
    : ForwardingPlatform(inner), finished_(std::move(finished)), script_("seed:" + std::to_string(seed) + "\n") {
  if (!preset.empty()) script_ += PresetToken(preset) + "\n";
  if (!set.empty()) script_ += SetToken(set) + "\n";
  if (finished_) finished_(script_);
}

void RecordingPlatform::Admit() {
  std::optional<Key> key;
  std::optional<std::string> token;
  // A key without a token cannot be written down; the program never gets it.
  while ((key = inner_.PeekKey()) && !(token = TokenOf(*key))) inner_.TakeKey();
  if (!key) return;
  inner_.TakeKey();
  visible_ = key;
  visibleLine_ = script_.size();
  visibleAfter_ = idlePolls_;
  script_ += "idle:" + std::to_string(idlePolls_) + " " + *token + "\n";
  idlePolls_ = 0;
}

bool RecordingPlatform::BeginPoll(const Framebuffer& screen, bool) {
  // A session keeps its time in polls, so the wrapped platform is told that every poll has
  // something to show: it paces each one to its speed instead of sleeping until the next event.
  inner_.BeginPoll(screen, true);
  if (visible_) return true;
  // This poll finds nothing; a key that has come is there for the next one.
  ++idlePolls_;
  Admit();
  return false;
}

std::optional<Key> RecordingPlatform::PeekKey() { return visible_; }

void RecordingPlatform::TakeKey() {
  if (!visible_) return;
  visible_.reset();
  // The key's line is the last of the script: taken, it is there for good.
  if (finished_) finished_(std::string_view(script_).substr(visibleLine_));
  Admit();
}

std::string RecordingPlatform::Script() const {
  // A key the program has not taken yet was never played: the script ends before it, with the
  // idle polls that came before it.
  std::string script = visible_ ? script_.substr(0, visibleLine_) : script_;
  const long long idle = visible_ ? visibleAfter_ : idlePolls_;
  if (idle > 0) script += "idle:" + std::to_string(idle) + "\n";
  return script;
}

ReplayPlatform::ReplayPlatform(Platform& inner, std::string script)
    : ForwardingPlatform(inner),
      text_(std::move(script)),
      buffer_(text_),
      reader_(buffer_, "replay"),
      script_(reader_, 0) {}

bool ReplayPlatform::BeginPoll(const Framebuffer& screen, bool drewSinceLastPoll) {
  if (!replaying_) return inner_.BeginPoll(screen, drewSinceLastPoll);
  // Each poll at the wrapped platform's pace, as when the session was recorded.
  inner_.BeginPoll(screen, true);
  if (inner_.PeekKey()) {
    inner_.TakeKey();  // the key that stops the replay does nothing else
    replaying_ = false;
    return false;
  }
  if (script_.ScriptUsedUp()) {
    replaying_ = false;
    return true;
  }
  return script_.BeginPoll(screen, drewSinceLastPoll);
}

std::optional<Key> ReplayPlatform::PeekKey() { return replaying_ ? script_.PeekKey() : inner_.PeekKey(); }

void ReplayPlatform::TakeKey() {
  if (replaying_) {
    script_.TakeKey();
  } else {
    inner_.TakeKey();
  }
}

void CheckKeyScript(std::string_view script, const std::string& source) {
  TextBuf text(script);
  KeyScriptReader reader(text, source);
  while (reader.Next()) {
  }
}

}  // namespace vortana::gfx
