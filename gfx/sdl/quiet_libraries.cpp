// The ALSA library's error hook, turned off, and standard error set aside (see
// quiet_libraries.hpp).
#include "gfx/sdl/quiet_libraries.hpp"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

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

QuietStderr::QuietStderr(bool quiet) {
  if (!quiet) return;
  std::cerr.flush();
  std::fflush(stderr);
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0) return;
  saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (saved_ >= 0) ::dup2(null, STDERR_FILENO);
  ::close(null);
}

QuietStderr::~QuietStderr() {
  if (saved_ < 0) return;
  std::fflush(stderr);
  ::dup2(saved_, STDERR_FILENO);
  ::close(saved_);
}

}  // namespace vortana::gfx
