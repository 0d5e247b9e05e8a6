// libFuzzer entry for the text of key scripts: the input bytes are read as a script by the
// streaming reader. It must either read steps that, written out again in their plain names,
// read back as the same steps, seed and preset, or refuse the text with a ScriptError whose
// message is short and printable; a preset it reads is then read as the program reads it, with
// the same rule for its message. Anything else (another exception, a sanitizer report) is a
// finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "tests/fuzz/finding.hpp"
#include "activity/start_values.hpp"
#include "gfx/headless/key_script.hpp"
#include "gfx/keys.hpp"

namespace {

using vortana::gfx::Key;
using vortana::gfx::KeyScriptReader;
using vortana::gfx::ScriptError;
using vortana::gfx::ScriptStep;
using vortana::gfx::TextBuf;

using vortana::fuzz::Report;

// The plain token of a key the reader gave, found by asking the reader's own table.
std::string NameOf(const Key& key) {
  for (const vortana::gfx::NamedKey& k : vortana::gfx::kNamedKeys) {
    if (k.key == key) return std::string(k.name);
  }
  for (int n = 1; n <= 10; ++n) {
    const std::string name = "f" + std::to_string(n);
    if (vortana::gfx::KeyNamed(name) == key) return name;
  }
  if (!key.extended && key.code > ' ' && key.code < 127) return std::string(1, static_cast<char>(key.code));
  Report("the reader gave a key no token names");
}

void CheckMessage(std::string_view message) {
  if (message.size() > 400) Report("an error message of " + std::to_string(message.size()) + " bytes");
  for (const char c : message) {
    if (c < ' ' || c >= 127) Report("an error message with a raw control byte: " + std::string(message));
  }
}

struct Read {
  std::optional<std::uint64_t> seed;
  std::optional<std::string> preset;
  std::vector<ScriptStep> steps;
};

Read ReadAll(std::string_view text) {
  TextBuf buffer(text);
  KeyScriptReader reader(buffer, "fuzz");
  Read read{reader.Seed(), reader.Preset(), {}};
  if (read.preset) {
    const auto values = vortana::activity::ParsePreset(*read.preset);
    if (const auto* e = std::get_if<vortana::activity::PresetError>(&values)) reader.FailPreset(e->Message());
  }
  while (const std::optional<ScriptStep> step = reader.Next()) {
    if (step->idlePolls < 0 || step->idlePolls > vortana::gfx::kMaxIdlePolls) Report("idle step out of range");
    read.steps.push_back(*step);
  }
  return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Read first;
  try {
    first = ReadAll(text);
  } catch (const ScriptError& e) {
    CheckMessage(e.what());
    return 0;
  } catch (const std::exception& e) {
    Report(std::string("unexpected exception: ") + e.what());
  }
  std::string again = first.seed ? "seed:" + std::to_string(*first.seed) : "";
  if (first.preset) again += (again.empty() ? "" : " ") + vortana::gfx::PresetToken(*first.preset);
  for (const ScriptStep& s : first.steps) {
    again += again.empty() ? "" : " ";
    again += s.idlePolls > 0 ? "idle:" + std::to_string(s.idlePolls) : NameOf(s.key);
  }
  Read second;
  try {
    second = ReadAll(again);
  } catch (const std::exception& e) {
    Report("the steps written out again are refused: " + std::string(e.what()));
  }
  if (second.seed != first.seed) Report("the seed changed on reading back");
  if (second.preset != first.preset) Report("the preset changed on reading back");
  if (second.steps.size() != first.steps.size()) Report("the number of steps changed on reading back");
  for (std::size_t i = 0; i < first.steps.size(); ++i) {
    if (!(second.steps[i].key == first.steps[i].key) || second.steps[i].idlePolls != first.steps[i].idlePolls) {
      Report("step " + std::to_string(i) + " changed on reading back");
    }
  }
  return 0;
}
