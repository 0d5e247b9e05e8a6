// Presets of the activity's start values: reading and writing "A=3;13 B=1;12 cor=13".
#include "activity/start_values.hpp"

#include <array>
#include <charconv>
#include <optional>

namespace vortana::activity {
namespace {

constexpr int kHighestA = 26;
constexpr int kHighestB = 18;
constexpr int kLowestColour = 1;
constexpr int kHighestColour = 15;

constexpr std::string_view kBlanks = " \t\n";

// A whole number written in digits alone, from `low` to `high`.
std::optional<int> WholeNumber(std::string_view text, int low, int high) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
  return value;
}

// "N;N", both ends from 0 to `high`.
std::optional<std::array<int, 2>> Interval(std::string_view text, int high) {
  const std::size_t semicolon = text.find(';');
  if (semicolon == std::string_view::npos) return std::nullopt;
  const std::optional<int> low = WholeNumber(text.substr(0, semicolon), 0, high);
  const std::optional<int> upper = WholeNumber(text.substr(semicolon + 1), 0, high);
  if (!low || !upper) return std::nullopt;
  return std::array<int, 2>{*low, *upper};
}

std::string IntervalRule(std::string_view name, int high) {
  return std::string(name) + " needs two whole numbers from 0 to " + std::to_string(high) + ", as in " +
         std::string(name) + "=3;13";
}

}  // namespace

PresetError::PresetError(std::string faulty, const std::string& why)
    : std::invalid_argument("preset part '" + faulty + "': " + why), part(std::move(faulty)) {}

StartValues ParsePreset(std::string_view text) {
  StartValues values;
  bool seenA = false;
  bool seenB = false;
  bool seenColour = false;
  auto once = [](bool& seen, std::string_view part, std::string_view name) {
    if (seen) throw PresetError(std::string(part), std::string(name) + " is given twice");
    seen = true;
  };
  std::size_t at = text.find_first_not_of(kBlanks);
  while (at != std::string_view::npos) {
    const std::size_t end = text.find_first_of(kBlanks, at);
    const std::string_view part = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    at = text.find_first_not_of(kBlanks, end == std::string_view::npos ? text.size() : end);

    const std::size_t eq = part.find('=');
    const std::string_view name = part.substr(0, eq);
    const std::string_view value = eq == std::string_view::npos ? std::string_view{} : part.substr(eq + 1);
    if (eq != std::string_view::npos && name == "A") {
      once(seenA, part, name);
      const auto a = Interval(value, kHighestA);
      if (!a) throw PresetError(std::string(part), IntervalRule(name, kHighestA));
      values.A1 = (*a)[0];
      values.A2 = (*a)[1];
    } else if (eq != std::string_view::npos && name == "B") {
      once(seenB, part, name);
      const auto b = Interval(value, kHighestB);
      if (!b) throw PresetError(std::string(part), IntervalRule(name, kHighestB));
      values.B1 = (*b)[0];
      values.B2 = (*b)[1];
    } else if (eq != std::string_view::npos && name == "cor") {
      once(seenColour, part, name);
      const std::optional<int> c = WholeNumber(value, kLowestColour, kHighestColour);
      if (!c) {
        throw PresetError(std::string(part), "cor needs a whole number from " + std::to_string(kLowestColour) + " to " +
                                                 std::to_string(kHighestColour) + ", as in cor=13");
      }
      values.Colour = *c;
    } else {
      throw PresetError(std::string(part), "not a part of a preset; the parts are A=N;N, B=N;N and cor=N");
    }
  }
  return values;
}

std::string PresetText(const StartValues& v) {
  return "A=" + std::to_string(v.A1) + ";" + std::to_string(v.A2) + " B=" + std::to_string(v.B1) + ";" +
         std::to_string(v.B2) + " cor=" + std::to_string(v.Colour);
}

StartValues PanelValues(const ActivityState& s) {
  const bool refused = s.DefinitionFailed != 0;
  auto whole = [](float v) { return static_cast<int>(v); };
  return {whole(refused ? s.SavedA1 : s.A1), whole(refused ? s.SavedA2 : s.A2), whole(refused ? s.SavedB1 : s.B1),
          whole(refused ? s.SavedB2 : s.B2), whole(s.ColorChoice)};
}

}  // namespace vortana::activity
