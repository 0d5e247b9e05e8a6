// The number text of an end point, as the panel shows it.
#pragma once

#include <charconv>
#include <string>

namespace vortana::activity {

// A blank where the sign of a non-negative number would be, then the digits (5 gives " 5",
// 12 gives " 12").
inline std::string NumberText(int v) {
  char digits[16];  // room for any int
  const std::string s(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
  return v < 0 ? s : " " + s;
}

}  // namespace vortana::activity
