// The keys the program knows by name: the character codes that polling reads, the scan codes of
// the extended keys, and the token names of key scripts. The screens, the backends and the
// command line all take them from here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vortana::gfx {

// A key as the keyboard delivers it: an ordinary character, or an extended key (arrows,
// function keys) that polls as code 0 followed by its scan code.
struct Key {
  bool extended = false;
  std::uint8_t code = 0;  // character code, or scan code when extended
  friend bool operator==(const Key&, const Key&) = default;
};

// Character codes of the keys the screens read.
namespace keycode {
inline constexpr std::int16_t kEnter = 13;
inline constexpr std::int16_t kEsc = 27;
inline constexpr std::int16_t kSpace = 32;
inline constexpr std::int16_t kBackspace = 8;
inline constexpr std::int16_t kTab = 9;
}  // namespace keycode

// Scan codes of the extended keys.
namespace scan {
inline constexpr std::uint8_t kShiftTab = 15;
inline constexpr std::uint8_t kF1 = 59;  // F1..F10 are 59..68
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPageUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPageDown = 81;
inline constexpr std::uint8_t kInsert = 82;
inline constexpr std::uint8_t kDelete = 83;
}  // namespace scan

// The code the program keeps for a key it read: the character's code, 0 for an extended key.
constexpr std::int16_t CharacterCode(const Key& key) { return key.extended ? std::int16_t{0} : std::int16_t{key.code}; }

inline constexpr Key kEnterKey{false, keycode::kEnter};
inline constexpr Key kEscKey{false, keycode::kEsc};
inline constexpr Key kSpaceKey{false, keycode::kSpace};
inline constexpr Key kUpKey{true, scan::kUp};
inline constexpr Key kDownKey{true, scan::kDown};
inline constexpr Key kLeftKey{true, scan::kLeft};
inline constexpr Key kRightKey{true, scan::kRight};

// The keys a key script (and the page's test hook) names by a word; f1..f10 and single printable
// characters are named by rule.
struct NamedKey {
  std::string_view name;
  Key key;
};
inline constexpr std::array<NamedKey, 16> kNamedKeys{{
    {"enter", kEnterKey},
    {"esc", kEscKey},
    {"space", kSpaceKey},
    {"up", kUpKey},
    {"down", kDownKey},
    {"left", kLeftKey},
    {"right", kRightKey},
    // Keys the program reads and ignores, named so that a recorded session can hold them.
    {"backspace", Key{false, keycode::kBackspace}},
    {"tab", Key{false, keycode::kTab}},
    {"backtab", Key{true, scan::kShiftTab}},
    {"home", Key{true, scan::kHome}},
    {"end", Key{true, scan::kEnd}},
    {"pageup", Key{true, scan::kPageUp}},
    {"pagedown", Key{true, scan::kPageDown}},
    {"insert", Key{true, scan::kInsert}},
    {"delete", Key{true, scan::kDelete}},
}};

// The key a script token names: a word of the table, f1..f10, or one printable character other
// than the blank. Nothing for any other token.
constexpr std::optional<Key> KeyNamed(std::string_view token) {
  for (const NamedKey& k : kNamedKeys) {
    if (k.name == token) return k.key;
  }
  if (token.size() == 2 && token[0] == 'f' && token[1] >= '1' && token[1] <= '9') {
    return Key{true, static_cast<std::uint8_t>(scan::kF1 + (token[1] - '1'))};
  }
  if (token == "f10") return Key{true, static_cast<std::uint8_t>(scan::kF1 + 9)};
  if (token.size() == 1 && token[0] > ' ' && token[0] < 127) return Key{false, static_cast<std::uint8_t>(token[0])};
  return std::nullopt;
}

// The script token that names `key`, the one KeyNamed reads back; nothing for a key that has no
// token.
inline std::optional<std::string> TokenOf(Key key) {
  for (const NamedKey& k : kNamedKeys) {
    if (k.key == key) return std::string(k.name);
  }
  if (key.extended && key.code >= scan::kF1 && key.code <= scan::kF1 + 9)
    return "f" + std::to_string(key.code - scan::kF1 + 1);
  if (!key.extended && key.code > ' ' && key.code < 127) return std::string(1, static_cast<char>(key.code));
  return std::nullopt;
}

}  // namespace vortana::gfx
