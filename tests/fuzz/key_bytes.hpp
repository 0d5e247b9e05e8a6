// Turns arbitrary bytes into a key script, so that a fuzzer can play the whole program: the
// keys the program acts on, every other character, extended keys, key repeats and idle
// stretches of any length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "gfx/headless/headless_platform.hpp"

namespace vortana::fuzz {

// Byte layout, one operation per byte (op = byte >> 5, arg = byte & 31), some followed by
// operand bytes:
//   op 0..2  one of ENTER ESC SPACE up down left right (arg % 7)
//   op 3     the previous key again, arg + 1 times; arg 31: 32 + the next two bytes (LE) times
//   op 4     idle for arg + 1 polls; arg 24..31: for 1 + the next (arg - 23) bytes (LE) polls
//   op 5     an ordinary character with the code of the next byte (0..255)
//   op 6     an extended key with the scan code of the next byte (0..255)
//   op 7     arg 0..9: F1..F10; arg 10..31: another extended key (home, end, page keys, ...)
// Decoding stops once the script holds `maxSteps` steps, so no input can ask for more memory
// than that.
std::vector<gfx::ScriptStep> DecodeKeyBytes(std::span<const std::uint8_t> bytes, std::size_t maxSteps);

}  // namespace vortana::fuzz
