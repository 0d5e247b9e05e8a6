// Whole numbers read from text: digits alone (no sign, no blank), the whole text, and a value
// the type can hold. Options, page settings, key-script tokens and presets all read them so.
#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace vortana::gfx {

template <typename T>
std::optional<T> ReadWholeNumber(std::string_view text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace vortana::gfx
