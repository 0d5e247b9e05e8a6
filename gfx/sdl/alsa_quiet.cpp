// The ALSA library's error hook, turned off (see alsa_quiet.hpp).
#include "gfx/sdl/alsa_quiet.hpp"

#include <dlfcn.h>

namespace vortana::gfx {
namespace {

// The sound library's error hook, as its header declares it.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void* SilenceAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (alsa == nullptr) return nullptr;
  using SetHandler = int (*)(AlsaErrorHandler);
  if (const auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(IgnoreAlsaError);
  return alsa;
}

void ReleaseAlsa(void* alsa) {
  if (alsa != nullptr) dlclose(alsa);
}

}  // namespace vortana::gfx
