// The renderer probe: a software OpenGL found by the name of its renderer (see renderer_probe.hpp).
#include "gfx/sdl/renderer_probe.hpp"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace vortana::gfx {
namespace {

// Whether an OpenGL renderer runs on a software rasteriser. Its context is current right after
// it was made.
bool DrawsOnTheProcessor(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !std::string_view(info.name).starts_with("opengl")) return false;
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return false;
  const GLubyte* name = getString(GL_RENDERER);
  if (name == nullptr) return false;
  const std::string_view n(reinterpret_cast<const char*>(name));
  return n.find("llvmpipe") != n.npos || n.find("softpipe") != n.npos || n.find("swrast") != n.npos ||
         n.find("Software Rasterizer") != n.npos;
}

// Whether the machine shows a graphics card to programs: a render node of the kernel's
// graphics drivers, or the device of the one vendor driver that has none. Without either,
// OpenGL can only run on the processor.
bool MayHaveGraphicsCard() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return std::filesystem::exists("/dev/nvidiactl", ec);
}

}  // namespace

bool OpenGlRunsOnTheProcessor() {
  if (!MayHaveGraphicsCard()) return true;  // no need to load the library to know
  // Only a software OpenGL reads this: its rasteriser then works in the calling thread
  // instead of starting a thread per core.
  setenv("LP_NUM_THREADS", "0", 0);
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (probe == nullptr) return false;
  SDL_Renderer* renderer = SDL_CreateRenderer(probe, -1, 0);
  const bool processor = renderer != nullptr && DrawsOnTheProcessor(renderer);
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(probe);
  SDL_GL_UnloadLibrary();
  return processor;
}

}  // namespace vortana::gfx
