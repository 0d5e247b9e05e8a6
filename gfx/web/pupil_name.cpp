// The door to the page's name field.
#include "gfx/web/pupil_name.hpp"

#include <emscripten.h>

// The name in `buffer` as UTF-8; its length, or -1 when it does not fit.
// The doors are JavaScript: the C++ layout does not apply to them.
// clang-format off
EM_JS(int, vt_pupil_name, (char* buffer, int size), {
  const name = typeof Module.pupilName === "function" ? String(Module.pupilName()) : "";
  if (lengthBytesUTF8(name) + 1 > size) return -1;
  stringToUTF8(name, buffer, size);
  return lengthBytesUTF8(name);
});
// clang-format on

namespace vortana::gfx {

std::string PupilNameOfPage() {
  char buffer[128];
  const int length = vt_pupil_name(buffer, sizeof buffer);
  return length < 0 ? std::string() : std::string(buffer, static_cast<std::size_t>(length));
}

}  // namespace vortana::gfx
