// Presets of the activity's start values: reading and writing "A=3;13 B=1;12 cor=13".
#include "activity/start_values.hpp"

#include <array>
#include <optional>

#include "activity/settings_parts.hpp"
#include "text/plain_text.hpp"

namespace vortana::activity {
namespace {

using text::WholeNumberIn;

// "N;N", both ends from 0 to `high`.
std::optional<std::array<int, 2>> Interval(std::string_view text, int high) {
  // The ends are not compared with each other, so "13;3" comes back as {13, 3}; each half only has
  // to lie within 0 to `high`.
  const std::size_t semicolon = text.find(';');
  if (semicolon == std::string_view::npos) return std::nullopt;
  const std::optional<int> low = WholeNumberIn(text.substr(0, semicolon), 0, high);
  const std::optional<int> upper = WholeNumberIn(text.substr(semicolon + 1), 0, high);
  if (!low || !upper) return std::nullopt;
  return std::array<int, 2>{*low, *upper};
}

}  // namespace

std::string PresetError::Message() const {
  // A part without "=" gives npos here, so the whole part becomes the name; only GivenTwice uses
  // it, and that fault arises only for A, B or cor.
  const std::string name = part.substr(0, part.find('='));
  std::string why;
  switch (fault) {
    case PresetFault::NotAPart: why = "not a part of a preset; the parts are A=N;N, B=N;N and cor=N"; break;
    case PresetFault::GivenTwice: why = name + " is given twice"; break;
    case PresetFault::BadA:
      why = "A needs two whole numbers from 0 to " + std::to_string(kHighestA) + ", as in A=3;13";
      break;
    case PresetFault::BadB:
      why = "B needs two whole numbers from 0 to " + std::to_string(kHighestB) + ", as in B=1;12";
      break;
    case PresetFault::BadColour:
      why = "cor needs a whole number from 1 to " + std::to_string(kHighestColour) + ", as in cor=13";
      break;
  }
  return "preset part '" + text::ShownOnTerminal(part) + "': " + why;
}

// Stops at the first fault from the left and then returns the error alone, dropping the values
// read so far.
std::variant<StartValues, PresetError> ParsePreset(std::string_view text) {
  StartValues values;
  bool seenA = false;
  bool seenB = false;
  bool seenColour = false;
  for (const SettingsPart& read : SettingsParts(text)) {
    const std::string_view part = read.text, name = read.name, value = read.value;
    // Copies the part into a string of its own, since `part` is only a view into the caller's
    // text.
    auto fault = [part](PresetFault f) { return PresetError{std::string(part), f}; };
    // Names match exactly, case included. A bare "A" has an empty name, so it ends as NotAPart,
    // like "a=1;5".
    bool* seen = name == "A" ? &seenA : name == "B" ? &seenB : name == "cor" ? &seenColour : nullptr;
    if (seen == nullptr) return fault(PresetFault::NotAPart);
    // Tested before the value is read: in "A=3;13 A=x" the second part is GivenTwice, not BadA.
    if (*seen) return fault(PresetFault::GivenTwice);
    *seen = true;
    if (name == "cor") {
      const std::optional<int> c = WholeNumberIn(value, 1, kHighestColour);
      if (!c) return fault(PresetFault::BadColour);
      values.Colour = *c;
      continue;
    }
    // Only A and B get this far, so "not A" means B below.
    const bool isA = name == "A";
    const std::optional<std::array<int, 2>> ends = Interval(value, isA ? kHighestA : kHighestB);
    if (!ends) return fault(isA ? PresetFault::BadA : PresetFault::BadB);
    (isA ? values.A1 : values.B1) = (*ends)[0];
    (isA ? values.A2 : values.B2) = (*ends)[1];
  }
  return values;
}

// Checks no ranges: ParsePreset reads the text back only if the values lie within its limits.
std::string PresetText(const StartValues& v) {
  return "A=" + std::to_string(v.A1) + ";" + std::to_string(v.A2) + " B=" + std::to_string(v.B1) + ";" +
         std::to_string(v.B2) + " cor=" + std::to_string(v.Colour);
}

// EndPoints{s} copies just the base part of the state. The colour comes from ColorChoice in both
// cases, as Saved holds end points only.
StartValues PanelValues(const ActivityState& s) { return {s.DefinitionFailed ? s.Saved : EndPoints{s}, s.ColorChoice}; }

}  // namespace vortana::activity
