// Which rows of the screen changed since it was last shown.
#include "gfx/host/screen_rows.hpp"

#include <cstring>

namespace vortana::gfx {

std::optional<RowSpan> ChangedRows(const Framebuffer& now, const Framebuffer& before) {
  const auto differs = [&](int y) {
    const std::size_t at = static_cast<std::size_t>(y) * kScreenWidth;
    return std::memcmp(now.Data() + at, before.Data() + at, kScreenWidth) != 0;
  };
  int first = 0;
  while (first < kScreenHeight && !differs(first)) ++first;
  if (first == kScreenHeight) return std::nullopt;
  int last = kScreenHeight - 1;
  while (!differs(last)) --last;
  return RowSpan{first, last};
}

}  // namespace vortana::gfx
