// Turns the fuzzer's bytes into key presses and idle polls.
#include "tests/fuzz/key_bytes.hpp"

#include <array>
#include <limits>

namespace vortana::fuzz {
namespace {

using gfx::Key;

// clang-format off
constexpr std::array<Key, 7> kActedOn{{
    gfx::kEnterKey, gfx::kEscKey, gfx::kSpaceKey, gfx::kUpKey, gfx::kDownKey, gfx::kLeftKey, gfx::kRightKey,
}};
// clang-format on

// Home, end, page up and down, insert, delete, F11, F12, shift+tab, alt+letters, keypad 5,
// ctrl+arrows, and the scan codes right next to the arrows (the program names none of those
// after shift+tab, nor F11 and F12).
// clang-format off
constexpr std::array<std::uint8_t, 22> kOtherExtended{
    gfx::scan::kHome, gfx::scan::kEnd, gfx::scan::kPageUp, gfx::scan::kPageDown, gfx::scan::kInsert,
    gfx::scan::kDelete, 133, 134, gfx::scan::kShiftTab, 16, 30, 44, 76, 115, 116, 141, 145, 74, 78, 55, 1, 0};
// clang-format on

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool More() const { return pos_ < bytes_.size(); }
  std::uint8_t Byte(std::uint8_t fallback = 0) { return More() ? bytes_[pos_++] : fallback; }
  // `n` bytes as a little-endian number (missing bytes count as 0).
  std::uint64_t Number(int n) {
    std::uint64_t value = 0;
    for (int i = 0; i < n; ++i) value |= std::uint64_t{Byte()} << (8 * i);
    return value;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

}  // namespace

std::vector<gfx::ScriptStep> DecodeKeyBytes(std::span<const std::uint8_t> bytes, std::size_t maxSteps) {
  std::vector<gfx::ScriptStep> steps;
  Reader in(bytes);
  Key last = kActedOn[0];
  auto push = [&](Key key) {
    steps.push_back({key, 0});
    last = key;
  };
  while (in.More() && steps.size() < maxSteps) {
    const std::uint8_t b = in.Byte();
    const int op = b >> 5;
    const int arg = b & 31;
    switch (op) {
      case 0:
      case 1:
      case 2: push(kActedOn[static_cast<std::size_t>(arg % 7)]); break;
      case 3: {
        std::uint64_t count = static_cast<std::uint64_t>(arg) + 1;
        if (arg == 31) count = 32 + in.Number(2);
        for (std::uint64_t i = 0; i < count && steps.size() < maxSteps; ++i) push(last);
        break;
      }
      case 4: {
        std::uint64_t polls = static_cast<std::uint64_t>(arg) + 1;
        if (arg >= 24) polls = 1 + in.Number(arg - 23);
        constexpr auto kMost = static_cast<std::uint64_t>(std::numeric_limits<long long>::max());
        if (polls > kMost || polls == 0) polls = kMost;  // 2^64 - 1 + 1 wraps to 0
        steps.push_back({{}, static_cast<long long>(polls)});
        break;
      }
      case 5: push({false, in.Byte(static_cast<std::uint8_t>(arg))}); break;
      case 6: push({true, in.Byte(static_cast<std::uint8_t>(arg))}); break;
      default:
        if (arg < 10) {
          push({true, static_cast<std::uint8_t>(gfx::scan::kF1 + arg)});
        } else {
          push({true, kOtherExtended[static_cast<std::size_t>(arg - 10)]});
        }
        break;
    }
  }
  return steps;
}

}  // namespace vortana::fuzz
