// The X library's error hooks and the X window beneath the SDL window (see x11_hooks.hpp).
#include "gfx/sdl/x11_hooks.hpp"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include <cstdlib>

namespace vortana::gfx {
namespace {

// An X request that fails because the window was destroyed by another program is no fault of
// the program: the DestroyNotify that follows ends it. Other errors are not fatal either.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }
// The X server closed the connection (the program's windows were killed, or the server ended):
// there is nothing left to show, and nothing to save, so the program ends quietly at once.
int EndOnLostDisplay(Display*) { std::_Exit(0); }

}  // namespace

void QuietXErrors() {
  // The library is the one the video driver loaded.
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (x11 == nullptr) return;
  using SetError = XErrorHandler (*)(XErrorHandler);
  using SetIoError = XIOErrorHandler (*)(XIOErrorHandler);
  if (const auto set = reinterpret_cast<SetError>(dlsym(x11, "XSetErrorHandler"))) set(IgnoreXError);
  if (const auto set = reinterpret_cast<SetIoError>(dlsym(x11, "XSetIOErrorHandler"))) set(EndOnLostDisplay);
  dlclose(x11);  // still loaded: the video driver holds it
}

unsigned long XWindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) return info.info.x11.window;
  return 0;
}

bool SaysDestroyed(const SDL_SysWMmsg* msg, unsigned long xWindow) {
  return msg != nullptr && msg->subsystem == SDL_SYSWM_X11 && msg->msg.x11.event.type == DestroyNotify &&
         msg->msg.x11.event.xdestroywindow.window == xWindow;
}

}  // namespace vortana::gfx
