// The screen as last shown in the window, shared by both presenters (see presenter.hpp).
#include <cstring>

#include "gfx/sdl/presenter.hpp"

namespace vortana::gfx {

std::optional<RowSpan> ShownRows::New(const Framebuffer& screen, bool whole, bool dirty) const {
  if (whole || !filled_) return RowSpan{0, kScreenHeight - 1};
  if (!dirty) return std::nullopt;
  return ChangedRows(screen, shown_);
}

void ShownRows::Note(const Framebuffer& screen, RowSpan rows) {
  const std::size_t at = static_cast<std::size_t>(rows.first) * kScreenWidth;
  std::memcpy(shown_.Data() + at, screen.Data() + at,
              static_cast<std::size_t>(rows.last - rows.first + 1) * kScreenWidth);
  filled_ = true;
}

}  // namespace vortana::gfx
