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

void SetXIcons(SDL_Window* window, const std::vector<unsigned long>& icons) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (x11 == nullptr) return;
  using InternAtom = Atom (*)(Display*, const char*, Bool);
  using ChangeProperty = int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);
  const auto intern = reinterpret_cast<InternAtom>(dlsym(x11, "XInternAtom"));
  const auto change = reinterpret_cast<ChangeProperty>(dlsym(x11, "XChangeProperty"));
  if (intern != nullptr && change != nullptr) {
    // A property of format 32 is handed over as longs, whatever their size.
    Display* display = info.info.x11.display;
    change(display, info.info.x11.window, intern(display, "_NET_WM_ICON", False), XA_CARDINAL, 32, PropModeReplace,
           reinterpret_cast<const unsigned char*>(icons.data()), static_cast<int>(icons.size()));
  }
  dlclose(x11);
}

bool SaysDestroyed(const SDL_SysWMmsg* msg, unsigned long xWindow) {
  return msg != nullptr && msg->subsystem == SDL_SYSWM_X11 && msg->msg.x11.event.type == DestroyNotify &&
         msg->msg.x11.event.xdestroywindow.window == xWindow;
}

}  // namespace vortana::gfx
