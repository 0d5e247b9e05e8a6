// The headless backend: key scripts parsed and played one key at a time, tones recorded.
#include "gfx/headless/headless_platform.hpp"

#include <charconv>
#include <sstream>

namespace vortana::gfx {

std::vector<ScriptStep> ParseKeyScript(std::string_view tokens) {
  std::vector<ScriptStep> steps;
  std::istringstream in{std::string(tokens)};
  std::string token;
  while (in >> token) {
    if (token.starts_with("idle:")) {
      const std::string_view digits = std::string_view(token).substr(5);
      long long n = -1;
      const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
      if (digits.empty() || ec != std::errc{} || end != digits.data() + digits.size() || n < 0) {
        throw ScriptError("bad key script token '" + token + "': idle needs a whole number of polls, as in idle:100");
      }
      if (n > 0) steps.push_back({{}, n});
      continue;
    }
    const std::optional<Key> key = KeyNamed(token);
    if (!key) throw ScriptError("unknown key script token '" + token + "'");
    steps.push_back({*key, 0});
  }
  return steps;
}

HeadlessPlatform::HeadlessPlatform(std::vector<ScriptStep> script, std::uint64_t clockSeed)
    : script_(script.begin(), script.end()), clockSeed_(clockSeed) {}

void HeadlessPlatform::Append(const std::vector<ScriptStep>& steps) { script_.insert(script_.end(), steps.begin(), steps.end()); }

bool HeadlessPlatform::BeginPoll(const Framebuffer&, bool) {
  if (script_.empty()) throw ProgramStopped();
  ScriptStep& head = script_.front();
  if (head.idlePolls > 0) {
    if (--head.idlePolls == 0) script_.pop_front();
    return false;
  }
  return true;
}

std::optional<Key> HeadlessPlatform::PeekKey() {
  if (script_.empty() || script_.front().idlePolls > 0) return std::nullopt;
  return script_.front().key;
}

void HeadlessPlatform::TakeKey() {
  if (!script_.empty() && script_.front().idlePolls == 0) script_.pop_front();
}

void HeadlessPlatform::PlayTone(double hz, double ticks) { tones_.push_back({hz, ticks}); }

void HeadlessPlatform::Delay(double seconds, const Framebuffer&) { virtualSeconds_ += seconds; }

}  // namespace vortana::gfx
