// The screen files: a PGM of colour indexes and palette PNGs, written as WriteOutputFile writes.
#include "gfx/host/image_io.hpp"
#include "gfx/host/png_library.hpp"
#include "gfx/host/screen_rows.hpp"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/host/output_file.hpp"

namespace vortana::gfx {
namespace {

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  try {
    WriteOutputFile(path, bytes);
  } catch (const OutputFileError& e) {
    throw ImageWriteError(e.what());
  }
}

// Source row shown on display row `row` of the 4:3 picture: the screen row under the display
// row's middle, as the window shows it.
int DisplayRowSource(int row) { return SampledRow(row, kDisplayHeight); }

// A 4-bit palette PNG in the default palette, `width` x `height`, whose row y shows the first
// `width` pixels of row `sourceRow(y)` of a picture with `stride` pixels a row.
std::vector<std::uint8_t> EncodePng(const std::uint8_t* picture, int stride, int width, int height,
                                    int (*sourceRow)(int)) {
  const PngLibrary lib;
  MemoryFile out;
  png_structp png = lib.create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) throw ImageWriteError("cannot start the PNG encoder");
  png_infop info = lib.create_info_struct(png);
  // What png_jmpbuf(png) does, through the loaded library.
  if (info == nullptr || setjmp(*lib.set_longjmp_fn(png, std::longjmp, sizeof(std::jmp_buf)))) {
    lib.destroy_write_struct(&png, &info);
    throw ImageWriteError("PNG encoding failed");
  }
  lib.init_io(png, out.File());
  lib.set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (std::size_t i = 0; i < 16; ++i) {
    palette[i] = {kDefaultPalette[i].r, kDefaultPalette[i].g, kDefaultPalette[i].b};
  }
  lib.set_PLTE(png, info, palette, 16);
  // zlib's smallest: the pictures are small, and the page's icons travel with every first visit.
  lib.set_compression_level(png, 9);
  lib.write_info(png, info);
  lib.set_packing(png);
  for (int row = 0; row < height; ++row) {
    lib.write_row(png, const_cast<png_bytep>(picture + sourceRow(row) * stride));
  }
  lib.write_end(png, nullptr);
  lib.destroy_write_struct(&png, &info);
  return out.Bytes();
}

}  // namespace

std::vector<std::uint8_t> PgmBytes(const Framebuffer& screen) {
  // A binary grey map: the size, then the highest value, colour index 15.
  const std::string header = "P5\n" + std::to_string(kScreenWidth) + " " + std::to_string(kScreenHeight) + "\n15\n";
  std::vector<std::uint8_t> bytes(header.begin(), header.end());
  bytes.insert(bytes.end(), screen.Pixels().begin(), screen.Pixels().end());
  return bytes;
}

void WritePgm(const std::string& path, const Framebuffer& screen) { WriteFile(path, PgmBytes(screen)); }

std::vector<std::uint8_t> PngBytes(const Framebuffer& screen, bool displayAspect) {
  if (displayAspect) return EncodePng(screen.Data(), kScreenWidth, kScreenWidth, kDisplayHeight, DisplayRowSource);
  return EncodePng(screen.Data(), kScreenWidth, kScreenWidth, kScreenHeight, [](int row) { return row; });
}

void WritePng(const std::string& path, const Framebuffer& screen, bool displayAspect) {
  WriteFile(path, PngBytes(screen, displayAspect));
}

void WritePicturePng(const std::string& path, const std::vector<std::uint8_t>& pixels, int width, int height) {
  if (width <= 0 || height <= 0 ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    throw ImageWriteError("a picture of " + std::to_string(pixels.size()) + " pixels is not " + std::to_string(width) +
                          " x " + std::to_string(height));
  }
  WriteFile(path, EncodePng(pixels.data(), width, width, height, [](int row) { return row; }));
}

}  // namespace vortana::gfx
