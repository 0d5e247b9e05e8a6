// The graphics card's way of showing the screen: the changed rows go into a texture, which the
// card stretches over the picture's place, laid out anew from the window's size every time.
#include <array>
#include <cstdint>

#include "gfx/sdl/presenter.hpp"

namespace vortana::gfx {
namespace {

// Turns colour indexes into 32-bit pixels in a streaming texture and has the renderer draw that
// texture, scaled, in the window. The palette is packed once, at compile time. Each Present asks
// ShownRows which rows are new, uploads just those and notes them, then redraws the whole window
// from the texture. CreateTexture must have succeeded before Present can show anything, and it
// runs again after a device reset.
constexpr std::array<std::uint32_t, 16> ArgbPalette() {
  std::array<std::uint32_t, 16> out{};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const Rgb c = kDefaultPalette[i];
    out[i] = 0xFF000000U | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
  }
  return out;
}
constexpr std::array<std::uint32_t, 16> kArgb = ArgbPalette();

class TexturePresenter final : public Presenter {
 public:
  explicit TexturePresenter(SDL_Renderer* renderer) : renderer_(renderer) {}
  // The texture goes first, because destroying a renderer also frees its textures. After Abandon
  // both pointers are null and nothing is destroyed.
  ~TexturePresenter() override {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  }
  TexturePresenter(const TexturePresenter&) = delete;
  TexturePresenter& operator=(const TexturePresenter&) = delete;

  bool CreateTexture() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
    // A new texture holds none of the rows noted earlier, so the next showing must send them all.
    shown_.Forget();
    if (texture_ == nullptr) return false;
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    return true;
  }

  bool Present(const Framebuffer& screen, ShowRequest& request) override {
    if (texture_ == nullptr) return false;
    const std::optional<RowSpan> changed = shown_.New(screen, false, request.dirty);
    request.dirty = false;
    if (changed) {
      const SDL_Rect rect{0, changed->first, kScreenWidth, changed->last - changed->first + 1};
      void* pixels = nullptr;
      int pitch = 0;
      if (SDL_LockTexture(texture_, &rect, &pixels, &pitch) != 0) {
        shown_.Forget();  // all of it again next time
        return false;
      }
      for (int y = changed->first; y <= changed->last; ++y) {
        const std::uint8_t* from = screen.Data() + static_cast<std::ptrdiff_t>(y) * kScreenWidth;
        // The locked memory starts at the first changed row: with rows 100 to 103 changed, row 102
        // lies 2 * pitch bytes in. It is write-only, so every pixel of the rectangle is filled.
        auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + (y - changed->first) * pitch);
        for (int x = 0; x < kScreenWidth; ++x) to[x] = kArgb[from[x] & 15U];
      }
      SDL_UnlockTexture(texture_);
      shown_.Note(screen, *changed);
    } else if (!request.exposed) {
      return false;
    }
    SDL_Point size{0, 0};
    if (SDL_GetRendererOutputSize(renderer_, &size.x, &size.y) != 0) return false;
    const PictureRect p = PictureIn(size.x, size.y);
    const SDL_Rect place{p.x, p.y, p.width, p.height};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);  // the bars beside or above the picture
    SDL_RenderCopy(renderer_, texture_, nullptr, &place);
    SDL_RenderPresent(renderer_);
    request.exposed = false;
    return true;
  }

  bool DeviceReset() override { return CreateTexture(); }

  void Abandon() override {
    texture_ = nullptr;
    renderer_ = nullptr;
  }

 private:
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  ShownRows shown_;
};

}  // namespace

// The presenter owns `renderer` from the start: when the texture cannot be made, its destructor
// destroys the renderer too, so the caller must not use it after a null result.
std::unique_ptr<Presenter> RendererPresenter(SDL_Renderer* renderer) {
  auto presenter = std::make_unique<TexturePresenter>(renderer);
  if (!presenter->CreateTexture()) return nullptr;
  return presenter;
}

}  // namespace vortana::gfx
