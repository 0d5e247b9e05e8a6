// The screen files: a PGM of colour indexes and palette PNGs, written beside their target and
// renamed into place. libpng is loaded when the first PNG is written, so that a run that writes
// none (most headless runs) never maps it nor the zlib it brings.
#include "gfx/host/image_io.hpp"
#include "gfx/host/screen_rows.hpp"

#include <dlfcn.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace vortana::gfx {
namespace {

#define VORTANA_PNG_TEXT(n) #n
#define VORTANA_PNG_SONAME(dll, so) "libpng" VORTANA_PNG_TEXT(dll) ".so." VORTANA_PNG_TEXT(so)
// The shared library of the libpng whose header this is compiled against.
constexpr const char* kPngLibrary = VORTANA_PNG_SONAME(PNG_LIBPNG_VER_DLLNUM, PNG_LIBPNG_VER_SONUM);
#undef VORTANA_PNG_SONAME
#undef VORTANA_PNG_TEXT

// The libpng functions the encoder calls, looked up in the library loaded for one PNG.
class PngLibrary {
 public:
  PngLibrary() : handle_(::dlopen(kPngLibrary, RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ == nullptr) throw ImageWriteError(std::string("cannot load ") + kPngLibrary + ": " + ::dlerror());
    Bind(create_write_struct, "png_create_write_struct");
    Bind(create_info_struct, "png_create_info_struct");
    Bind(destroy_write_struct, "png_destroy_write_struct");
    Bind(set_longjmp_fn, "png_set_longjmp_fn");
    Bind(init_io, "png_init_io");
    Bind(set_IHDR, "png_set_IHDR");
    Bind(set_PLTE, "png_set_PLTE");
    Bind(write_info, "png_write_info");
    Bind(set_packing, "png_set_packing");
    Bind(write_row, "png_write_row");
    Bind(write_end, "png_write_end");
  }

  decltype(&png_create_write_struct) create_write_struct = nullptr;
  decltype(&png_create_info_struct) create_info_struct = nullptr;
  decltype(&png_destroy_write_struct) destroy_write_struct = nullptr;
  decltype(&png_set_longjmp_fn) set_longjmp_fn = nullptr;
  decltype(&png_init_io) init_io = nullptr;
  decltype(&png_set_IHDR) set_IHDR = nullptr;
  decltype(&png_set_PLTE) set_PLTE = nullptr;
  decltype(&png_write_info) write_info = nullptr;
  decltype(&png_set_packing) set_packing = nullptr;
  decltype(&png_write_row) write_row = nullptr;
  decltype(&png_write_end) write_end = nullptr;

 private:
  struct Close {
    void operator()(void* handle) const { ::dlclose(handle); }
  };

  template <typename Function>
  void Bind(Function& function, const char* name) {
    function = reinterpret_cast<Function>(::dlsym(handle_.get(), name));
    if (function == nullptr) throw ImageWriteError(std::string("cannot find ") + name + " in " + kPngLibrary);
  }

  std::unique_ptr<void, Close> handle_;
};

// A FILE that writes into memory; the bytes are the encoder's output.
class MemoryFile {
 public:
  MemoryFile() : file_(::open_memstream(&data_, &size_)) {
    if (file_ == nullptr) throw ImageWriteError(std::string("cannot start the PNG encoder: ") + std::strerror(errno));
  }
  ~MemoryFile() {
    if (file_ != nullptr) std::fclose(file_);
    std::free(data_);
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  std::FILE* File() const { return file_; }
  // Everything written, once; the file is closed.
  std::vector<std::uint8_t> Bytes() {
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!closed) throw ImageWriteError("PNG encoding failed");
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data_);
    return std::vector<std::uint8_t>(bytes, bytes + size_);
  }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* file_;
};

// Writes `bytes` to a temporary file beside `path`, then renames it over `path`.
void WriteAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const std::string temp = path + ".tmp." + std::to_string(::getpid());
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (f == nullptr) throw ImageWriteError("cannot write '" + path + "': " + std::strerror(errno));
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const int savedErrno = errno;
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    std::remove(temp.c_str());
    throw ImageWriteError("cannot write '" + path + "': " + std::strerror(written ? errno : savedErrno));
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    std::remove(temp.c_str());
    throw ImageWriteError("cannot write '" + path + "': " + std::strerror(err));
  }
}

// Source row shown on display row `row` of the 4:3 picture: the screen row under the display
// row's middle, as the window shows it.
int DisplayRowSource(int row) { return SampledRow(row, kDisplayHeight); }

// A 4-bit palette PNG in the default palette, `width` x `height`, whose row y shows the first
// `width` pixels of screen row `sourceRow(y)`.
std::vector<std::uint8_t> EncodePng(const Framebuffer& screen, int width, int height, int (*sourceRow)(int)) {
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
  lib.write_info(png, info);
  lib.set_packing(png);
  for (int row = 0; row < height; ++row) {
    lib.write_row(png, const_cast<png_bytep>(screen.Data() + sourceRow(row) * kScreenWidth));
  }
  lib.write_end(png, nullptr);
  lib.destroy_write_struct(&png, &info);
  return out.Bytes();
}

}  // namespace

void WritePgm(const std::string& path, const Framebuffer& screen) {
  constexpr std::string_view header = "P5\n640 350\n15\n";
  std::vector<std::uint8_t> bytes(header.begin(), header.end());
  bytes.insert(bytes.end(), screen.Pixels().begin(), screen.Pixels().end());
  WriteAtomically(path, bytes);
}

void WritePng(const std::string& path, const Framebuffer& screen, bool displayAspect) {
  if (displayAspect) {
    WriteAtomically(path, EncodePng(screen, kScreenWidth, kDisplayHeight, DisplayRowSource));
  } else {
    WriteAtomically(path, EncodePng(screen, kScreenWidth, kScreenHeight, [](int row) { return row; }));
  }
}

void WriteCornerPng(const std::string& path, const Framebuffer& screen, int width, int height) {
  WriteAtomically(path, EncodePng(screen, width, height, [](int row) { return row; }));
}

}  // namespace vortana::gfx
