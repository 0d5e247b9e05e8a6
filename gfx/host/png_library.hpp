// libpng loaded when a PNG is written, so that a run that writes none (most headless runs) never
// maps it nor the zlib it brings; and a FILE in memory for the encoder to write into.
#pragma once

#include <png.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace vortana::gfx {

// The libpng functions the encoder calls, looked up in the library, which stays loaded while
// this lives. Throws ImageWriteError when the library or a function is missing.
class PngLibrary {
 public:
  PngLibrary();

  decltype(&png_create_write_struct) create_write_struct = nullptr;
  decltype(&png_create_info_struct) create_info_struct = nullptr;
  decltype(&png_destroy_write_struct) destroy_write_struct = nullptr;
  decltype(&png_set_longjmp_fn) set_longjmp_fn = nullptr;
  decltype(&png_init_io) init_io = nullptr;
  decltype(&png_set_IHDR) set_IHDR = nullptr;
  decltype(&png_set_PLTE) set_PLTE = nullptr;
  decltype(&png_set_compression_level) set_compression_level = nullptr;
  decltype(&png_write_info) write_info = nullptr;
  decltype(&png_set_packing) set_packing = nullptr;
  decltype(&png_write_row) write_row = nullptr;
  decltype(&png_write_end) write_end = nullptr;

 private:
  struct Close {
    void operator()(void* handle) const;
  };
  void* Find(const char* name) const;
  template <typename Function>
  void Bind(Function& function, const char* name) {
    function = reinterpret_cast<Function>(Find(name));
  }

  std::unique_ptr<void, Close> handle_;
};

// A FILE that writes into memory. Throws ImageWriteError when it cannot be opened or closed.
class MemoryFile {
 public:
  MemoryFile();
  ~MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  std::FILE* File() const { return file_; }
  // Everything written; the file is closed.
  std::vector<std::uint8_t> Bytes();

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* file_;
};

}  // namespace vortana::gfx
