// The screenshot folder (XDG pictures folder, ~/Pictures or .) and a name that overwrites nothing.
#include "gfx/host/screenshot_path.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

namespace vortana::gfx {
namespace {

// A variable set to the empty string counts as unset, so PicturesFolder has a single case to test.
std::optional<std::string> NonEmpty(const std::optional<std::string>& s) {
  if (s && !s->empty()) return s;
  return std::nullopt;
}

// Dropping a carriage return as well as blanks leaves the closing quote last on a line that ends
// in CR LF, where PicturesEntry looks for it. A line of blanks gives an empty string.
std::string TrimmedBlanks(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return std::string(s.substr(first, last - first + 1));
}

// The value of the last XDG_PICTURES_DIR="..." line of a user-dirs.dirs file, with a leading
// $HOME replaced; the file format allows only "$HOME/..." or an absolute path.
std::optional<std::string> PicturesEntry(const std::string& text, const std::optional<std::string>& home) {
  std::optional<std::string> found;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const std::string entry = TrimmedBlanks(line);
    constexpr std::string_view key = "XDG_PICTURES_DIR=";
    if (!entry.starts_with(key)) continue;
    std::string value = entry.substr(key.size());
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.starts_with("$HOME")) {
      // Without a home the line is passed over, and a value found on an earlier line stands.
      if (!home) continue;
      // "$HOME" is 5 characters long: with a home of /home/u, "$HOME/Shots" becomes
      // "/home/u/Shots".
      value = *home + value.substr(5);
    } else if (!value.starts_with("/")) {
      continue;
    }
    found = value;
  }
  return found;
}

}  // namespace

PicturesLookup SystemPicturesLookup() {
  return {
      [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        if (value == nullptr) return std::nullopt;
        return std::string(value);
      },
      [](const std::string& path) -> std::optional<std::string> {
        std::ifstream in(path);
        if (!in) return std::nullopt;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
      },
      [](const std::string& path) {
        // With an error code the test does not throw; a path that cannot be examined counts as no
        // folder.
        std::error_code ec;
        return std::filesystem::is_directory(path, ec);
      },
  };
}

std::string PicturesFolder(const PicturesLookup& lookup) {
  if (const auto dir = NonEmpty(lookup.env("XDG_PICTURES_DIR")); dir && lookup.isDirectory(*dir)) return *dir;
  const std::optional<std::string> home = NonEmpty(lookup.env("HOME"));
  std::optional<std::string> config = NonEmpty(lookup.env("XDG_CONFIG_HOME"));
  if (config && !config->starts_with("/")) config.reset();  // relative values are to be ignored
  if (!config && home) config = *home + "/.config";
  if (config) {
    if (const auto text = lookup.readFile(*config + "/user-dirs.dirs")) {
      // A folder that is named here but does not exist is no error: the search goes on to
      // ~/Pictures.
      if (const auto dir = PicturesEntry(*text, home); dir && lookup.isDirectory(*dir)) return *dir;
    }
  }
  if (home && lookup.isDirectory(*home + "/Pictures")) return *home + "/Pictures";
  return ".";
}

std::string ScreenshotPath(const std::string& folder, const std::tm& localTime,
                           const std::function<bool(const std::string& path)>& exists) {
  char stamp[80];
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 on day 5 give "20240305".
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", localTime.tm_year + 1900, localTime.tm_mon + 1,
                localTime.tm_mday, localTime.tm_hour, localTime.tm_min, localTime.tm_sec);
  const std::string stem = folder + (folder.ends_with("/") ? "" : "/") + "vortana-" + stamp;
  std::string path = stem + ".png";
  // The plain name counts as the first, so numbering starts at 2. The loop ends only when `exists`
  // returns false for a name.
  for (int n = 2; exists(path); ++n) path = stem + "-" + std::to_string(n) + ".png";
  return path;
}

}  // namespace vortana::gfx
