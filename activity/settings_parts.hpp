// The parts of a settings text that the command line and the page pass on (a preset, a set of
// exercises): words between blanks, each a name, "=" and a value, as in "A=3;13 cor=13".
#pragma once

#include <string_view>
#include <vector>

namespace vortana::activity {

struct SettingsPart {
  std::string_view text;   // the part as written, for the message about it
  std::string_view name;   // before its first "=", empty when it has none
  std::string_view value;  // after that "="
  bool named = false;      // whether the part has an "=" at all
};

// The parts of `text` from left to right.
inline std::vector<SettingsPart> SettingsParts(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  std::vector<SettingsPart> parts;
  std::size_t at = text.find_first_not_of(kBlanks);
  while (at != std::string_view::npos) {
    const std::size_t end = text.find_first_of(kBlanks, at);
    const std::string_view part = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    at = text.find_first_not_of(kBlanks, end == std::string_view::npos ? text.size() : end);
    const std::size_t eq = part.find('=');
    if (eq == std::string_view::npos) {
      parts.push_back({part, {}, {}, false});
    } else {
      parts.push_back({part, part.substr(0, eq), part.substr(eq + 1), true});
    }
  }
  return parts;
}

}  // namespace vortana::activity
