// Plain text helpers every layer uses: text that comes from outside (options, page settings, key
// scripts, presets), the whole numbers read from it, and the text as a message may show it on a
// terminal; the program's own texts with their values filled in; numbers in digits and texts as
// JSON strings for the reports.
#pragma once

#include <charconv>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vortana::text {

// A whole number: digits alone (no sign, no blank), the whole text, a value the type can hold.
template <typename T>
std::optional<T> ReadWholeNumber(std::string_view text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A whole number as ReadWholeNumber reads it, from `low` to `high`.
inline std::optional<int> WholeNumberIn(std::string_view text, int low, int high) {
  const std::optional<int> value = ReadWholeNumber<int>(text);
  if (!value || *value < low || *value > high) return std::nullopt;
  return value;
}

// `value` in digits, the shortest text that reads back as the same number. (to_chars keeps the
// locale and the printf machinery out; the page's library has it for whole numbers only.)
template <typename T>
std::string Digits(T value) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, ec == std::errc{} ? end : buffer);
}

// `text` with each {name} replaced by fact(name), a std::string; a "{" without its "}" and what
// follows it stay as they are.
template <typename FactOf>
std::string FilledIn(std::string_view text, FactOf fact) {
  std::string s;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('{', at);
    const std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
    if (close == std::string_view::npos) break;
    s += text.substr(at, open - at);
    s += fact(text.substr(open + 1, close - open - 1));
    at = close + 1;
  }
  if (at < text.size()) s += text.substr(at);
  return s;
}

// A fact a text names, and its words.
struct Fact {
  std::string_view name;
  std::string words;
};
// `text` with each {name} replaced by the words of its fact among `facts`, "?" for a name none
// of them gives.
inline std::string FilledIn(std::string_view text, std::span<const Fact> facts) {
  return FilledIn(text, [facts](std::string_view name) {
    for (const Fact& f : facts) {
      if (f.name == name) return f.words;
    }
    return std::string("?");
  });
}
inline std::string FilledIn(std::string_view text, std::initializer_list<Fact> facts) {
  return FilledIn(text, std::span<const Fact>(facts.begin(), facts.size()));
}

// How much of a text from outside a message shows: enough for a long path.
inline constexpr std::size_t kShownBytes = 96;

// `text` as a message may show it, on one line of bounded length: at most `most` of its bytes,
// then "..." if there are more; bytes outside printable ASCII, and the backslash, as \xNN.
inline std::string ShownOnTerminal(std::string_view text, std::size_t most = kShownBytes) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string shown;
  for (const char ch : text.substr(0, most)) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= ' ' && c < 127 && c != '\\') {
      shown += ch;
    } else {
      shown += {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
    }
  }
  if (text.size() > most) shown += "...";
  return shown;
}

// The fields of `text` between `separator`s, empty ones included; one empty field for an empty
// text.
inline std::vector<std::string_view> Fields(std::string_view text, char separator) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while (true) {
    const std::size_t end = text.find(separator, at);
    fields.push_back(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    if (end == std::string_view::npos) return fields;
    at = end + 1;
  }
}

// `text` as a JSON string: quotes and backslashes escaped, control characters as \u00NN, the
// other bytes (UTF-8 included) as they are.
inline std::string Quoted(std::string_view text) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string q = "\"";
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      q += '\\';
      q += ch;
    } else if (c < 0x20) {
      q += {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
    } else {
      q += ch;
    }
  }
  return q + "\"";
}

}  // namespace vortana::text
