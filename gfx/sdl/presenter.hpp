// Showing the screen in the window, in one of two ways: on a graphics card a renderer stretches a
// texture of the screen over the picture's place; when OpenGL would run on the processor the
// program scales the changed rows itself into the window's own pixels, which costs a fraction of
// it. Either way only the rows that changed since the screen was last shown are sent.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>

#include "gfx/framebuffer.hpp"
#include "gfx/host/screen_rows.hpp"

namespace vortana::gfx {

// What the window asks of the next showing.
struct ShowRequest {
  bool dirty = true;     // the screen may have changed since it was last shown
  bool exposed = false;  // the window lost its picture and needs showing again
};

// The screen as last shown, to find the rows that are new.
class ShownRows {
 public:
  // The rows of `screen` that are new since it was last shown: all of them when the picture has
  // to be drawn whole (or nothing was shown yet), none when the screen cannot have changed.
  std::optional<RowSpan> New(const Framebuffer& screen, bool whole, bool dirty) const;
  // Notes that rows `rows` of `screen` are shown now.
  void Note(const Framebuffer& screen, RowSpan rows);
  // Whether the window's picture shows what was noted; Forget makes the next showing whole.
  bool Filled() const { return filled_; }
  void Forget() { filled_ = false; }

 private:
  Framebuffer shown_;
  bool filled_ = false;
};

class Presenter {
 public:
  virtual ~Presenter() = default;
  // Shows the screen if `request` says it may have changed or the window needs it again, and
  // clears what it has done of the request; returns whether it showed anything.
  virtual bool Present(const Framebuffer& screen, ShowRequest& request) = 0;
  // The window's pixels are new (it changed size): the whole picture and its bars next time.
  virtual void Resized() {}
  // The graphics driver lost what it held; returns whether the screen must be sent again.
  virtual bool DeviceReset() { return false; }
  // The window was destroyed from outside: what it held is gone and must not be taken down.
  virtual void Abandon() {}
};

// The renderer's way, on a renderer the presenter takes over; null (with SDL's error set) when
// the renderer cannot hold the screen's texture.
std::unique_ptr<Presenter> RendererPresenter(SDL_Renderer* renderer);
// The processor's way, in the pixels of `window`; null when they are not 32-bit pixels.
std::unique_ptr<Presenter> WindowPixelsPresenter(SDL_Window* window);

}  // namespace vortana::gfx
