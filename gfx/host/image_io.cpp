// The screen files: a PGM of colour indexes and palette PNGs, written as WriteOutputFile writes.
#include "gfx/host/image_io.hpp"
#include "gfx/host/screen_rows.hpp"

#include <png.h>

#include <cstdint>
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

void AppendPng(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// A 4-bit palette PNG in the default palette, `width` x `height`, whose row y shows the first
// `width` pixels of row `sourceRow(y)` of a picture with `stride` pixels a row.
std::vector<std::uint8_t> EncodePng(const std::uint8_t* picture, int stride, int width, int height,
                                    int (*sourceRow)(int)) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) throw ImageWriteError("cannot start the PNG encoder");
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw ImageWriteError("PNG encoding failed");
  }
  png_set_write_fn(png, &out, AppendPng, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (std::size_t i = 0; i < 16; ++i) {
    palette[i] = {kDefaultPalette[i].r, kDefaultPalette[i].g, kDefaultPalette[i].b};
  }
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  png_set_packing(png);
  for (int row = 0; row < height; ++row) {
    png_write_row(png, const_cast<png_bytep>(picture + sourceRow(row) * stride));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace

void WritePgm(const std::string& path, const Framebuffer& screen) {
  constexpr std::string_view header = "P5\n640 350\n15\n";
  std::vector<std::uint8_t> bytes(header.begin(), header.end());
  bytes.insert(bytes.end(), screen.Pixels().begin(), screen.Pixels().end());
  WriteFile(path, bytes);
}

void WritePng(const std::string& path, const Framebuffer& screen, bool displayAspect) {
  if (displayAspect) {
    WriteFile(path, EncodePng(screen.Data(), kScreenWidth, kScreenWidth, kDisplayHeight, DisplayRowSource));
  } else {
    WriteFile(path,
                    EncodePng(screen.Data(), kScreenWidth, kScreenWidth, kScreenHeight, [](int row) { return row; }));
  }
}

void WritePicturePng(const std::string& path, const std::vector<std::uint8_t>& pixels, int width, int height) {
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    throw ImageWriteError("a picture of " + std::to_string(pixels.size()) + " pixels is not " + std::to_string(width) +
                          " x " + std::to_string(height));
  }
  WriteFile(path, EncodePng(pixels.data(), width, width, height, [](int row) { return row; }));
}

}  // namespace vortana::gfx
