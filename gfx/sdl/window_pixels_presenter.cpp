// The processor's way of showing the screen: the program scales the changed rows itself straight
// into the window's pixels and hands only those rows to the display. A new window size (or new
// pixels) gets the whole picture and its bars.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "gfx/sdl/presenter.hpp"

namespace vortana::gfx {
namespace {

class PixelsPresenter final : public Presenter {
 public:
  explicit PixelsPresenter(SDL_Window* window) : window_(window) {}

  bool Present(const Framebuffer& screen, ShowRequest& request) override {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr || surface->format->BytesPerPixel != 4) return false;
    if (surface != layout_.surface || surface->w != layout_.width || surface->h != layout_.height) Lay(surface);
    const bool whole = repaint_ || !shown_.Filled();
    const std::optional<RowSpan> changed = shown_.New(screen, whole, request.dirty);
    request.dirty = false;
    if (!changed) {
      if (!request.exposed) return false;
      SDL_UpdateWindowSurface(window_);  // the window lost what it showed: the same pixels again
      request.exposed = false;
      return true;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));  // the bars
    const std::optional<SDL_Rect> drawn = DrawRows(surface, screen, *changed);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    shown_.Note(screen, *changed);
    repaint_ = false;
    if (whole || request.exposed || !drawn) {
      SDL_UpdateWindowSurface(window_);
    } else {
      SDL_UpdateWindowSurfaceRects(window_, &*drawn, 1);
    }
    request.exposed = false;
    return true;
  }

  void Resized() override { repaint_ = true; }

 private:
  // How the window's own pixels map to the screen.
  struct Layout {
    SDL_Surface* surface = nullptr;
    int width = 0;
    int height = 0;
    PictureRect picture{0, 0, 0, 0};
    std::vector<int> rowSource;     // screen row of each picture row
    std::vector<int> columnSource;  // screen column of each picture column
    std::array<Uint32, 16> palette{};
  };

  // Where each window pixel of the picture takes its screen pixel from, for a new surface.
  void Lay(SDL_Surface* surface) {
    layout_.surface = surface;
    layout_.width = surface->w;
    layout_.height = surface->h;
    layout_.picture = PictureIn(surface->w, surface->h);
    layout_.rowSource.resize(static_cast<std::size_t>(layout_.picture.height));
    for (int r = 0; r < layout_.picture.height; ++r) {
      layout_.rowSource[static_cast<std::size_t>(r)] = SampledRow(r, layout_.picture.height);
    }
    layout_.columnSource.resize(static_cast<std::size_t>(layout_.picture.width));
    for (int c = 0; c < layout_.picture.width; ++c) {
      layout_.columnSource[static_cast<std::size_t>(c)] = SampledColumn(c, layout_.picture.width);
    }
    for (std::size_t i = 0; i < layout_.palette.size(); ++i) {
      const Rgb c = kDefaultPalette[i];
      layout_.palette[i] = SDL_MapRGB(surface->format, c.r, c.g, c.b);
    }
    shown_.Forget();
  }

  // Draws the window rows that show screen rows `rows`; returns the window rectangle drawn.
  std::optional<SDL_Rect> DrawRows(SDL_Surface* surface, const Framebuffer& screen, RowSpan rows) const {
    const PictureRect& p = layout_.picture;
    const std::vector<int>& source = layout_.rowSource;
    const auto top = static_cast<int>(std::lower_bound(source.begin(), source.end(), rows.first) - source.begin());
    const auto end = static_cast<int>(std::upper_bound(source.begin(), source.end(), rows.last) - source.begin());
    if (top >= end) return std::nullopt;  // a picture smaller than the screen skips these rows
    auto* base = static_cast<std::uint8_t*>(surface->pixels);
    for (int r = top; r < end; ++r) {
      auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(p.y + r) * surface->pitch) + p.x;
      const int from = source[static_cast<std::size_t>(r)];
      if (r > top && source[static_cast<std::size_t>(r) - 1] == from) {
        std::memcpy(row, reinterpret_cast<const std::uint8_t*>(row) - surface->pitch,
                    static_cast<std::size_t>(p.width) * 4);
        continue;
      }
      const std::uint8_t* pixels = screen.Data() + static_cast<std::ptrdiff_t>(from) * kScreenWidth;
      for (int c = 0; c < p.width; ++c) {
        row[c] = layout_.palette[pixels[layout_.columnSource[static_cast<std::size_t>(c)]] & 15U];
      }
    }
    return SDL_Rect{p.x, p.y + top, p.width, end - top};
  }

  SDL_Window* window_;
  Layout layout_;
  ShownRows shown_;
  bool repaint_ = true;  // the window's pixels are new: the whole picture and its bars
};

}  // namespace

std::unique_ptr<Presenter> WindowPixelsPresenter(SDL_Window* window) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr || surface->format->BytesPerPixel != 4) return nullptr;
  return std::make_unique<PixelsPresenter>(window);
}

}  // namespace vortana::gfx
