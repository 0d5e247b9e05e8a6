// Draws the program's icon at a given size (see icon.hpp) and writes it as a 16-colour PNG of
// SIZE x SIZE pixels.
#include <cstdio>
#include <optional>

#include "gfx/host/image_io.hpp"
#include "text/plain_text.hpp"
#include "packaging/icon.hpp"

using namespace vortana::packaging;

int main(int argc, char** argv) {
  const std::optional<int> read = argc == 3 ? vortana::text::ReadWholeNumber<int>(argv[1]) : std::nullopt;
  const int size = read.value_or(0);
  if (size < kIconMinSize || size > kIconMaxSize || size % kIconGridCells != 0) {
    std::fprintf(stderr, "usage: vortana_icon SIZE OUT.png  (SIZE a multiple of %d from %d to %d)\n", kIconGridCells,
                 kIconMinSize, kIconMaxSize);
    return 2;
  }
  try {
    vortana::gfx::WritePicturePng(argv[2], RenderIcon(size), size, size);
  } catch (const vortana::gfx::ImageWriteError& e) {
    std::fprintf(stderr, "vortana_icon: %s\n", e.what());
    return 1;
  }
  return 0;
}
