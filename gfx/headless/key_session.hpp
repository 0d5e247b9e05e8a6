// Sessions as key scripts: a platform wrapper that records what the program was given, poll by
// poll, as a script the headless driver plays back to the same screen, and one that plays such
// a script on a live platform until the user takes over.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "gfx/headless/headless_platform.hpp"
#include "gfx/headless/key_script.hpp"
#include "gfx/platform.hpp"

namespace vortana::gfx {

// Records the keys the program is given, with the polls that found nothing before each, as a
// key script: "seed:N", the start values as "preset:PARTS" when the session has its own, its set
// of exercises as "desafios:PARTS" when it plays one, then
// "idle:K TOKEN" per key, then "idle:M" for the polls after the last
// key. The keys of the wrapped platform reach the program as a script's keys do: a key becomes
// visible only when the previous one is taken or at the end of a poll that found nothing, so the
// script gives the program every key at the very point it had it. The polls keep the session's
// time: every one is paced by the wrapped platform, none sleeps until the next event.
class RecordingPlatform final : public ForwardingPlatform {
 public:
  // Is given each part of the script that will not change, as soon as it is known: the seed, the
  // preset and the set at the start, then each key's line when the program takes the key. The parts
  // joined are the beginning of Script() at any time.
  using Finished = std::function<void(std::string_view text)>;

  // `preset` is the session's start values as a preset ("A=3;13 B=1;12 cor=13"), empty for the
  // usual ones; `set` its set of exercises as a set is written ("n=6 seed=42"), empty for the
  // activity.
  RecordingPlatform(Platform& inner, std::uint64_t seed, std::string_view preset = {}, Finished finished = {},
                    std::string_view set = {});

  bool BeginPoll(const Framebuffer& screen, bool drewSinceLastPoll) override;
  std::optional<Key> PeekKey() override;
  void TakeKey() override;

  // The session so far, one key to a line.
  std::string Script() const;

 private:
  // Makes the wrapped platform's next key visible, if it has one.
  void Admit();

  Finished finished_;
  std::string script_;
  std::optional<Key> visible_;   // the key the program sees, not yet taken
  std::size_t visibleLine_ = 0;  // where the line of that key starts in script_
  long long visibleAfter_ = 0;   // the polls that found nothing before it
  long long idlePolls_ = 0;      // polls that found nothing since the last key was visible
};

// Plays a key script on a live platform at its pace (each poll paced by the platform, as when it
// was recorded): the script's keys and idle polls stand in for the platform's keys until the
// script is used up or a real key comes; that key is dropped and the program is the user's from
// there on.
class ReplayPlatform final : public ForwardingPlatform {
 public:
  // `script` is checked already (see CheckKeyScript); it is kept by the platform.
  ReplayPlatform(Platform& inner, std::string script);

  // The seed of the script's seed:N token.
  std::optional<std::uint64_t> Seed() const { return reader_.Seed(); }
  bool Replaying() const { return replaying_; }

  bool BeginPoll(const Framebuffer& screen, bool drewSinceLastPoll) override;
  std::optional<Key> PeekKey() override;
  void TakeKey() override;

 private:
  std::string text_;
  TextBuf buffer_;
  KeyScriptReader reader_;
  HeadlessPlatform script_;
  bool replaying_ = true;
};

// Reads all of a key script to check its tokens; throws ScriptError at the first bad one.
void CheckKeyScript(std::string_view script, const std::string& source);

}  // namespace vortana::gfx
