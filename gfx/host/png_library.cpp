// Loading libpng on demand, and the in-memory FILE the PNG encoder writes into.
#include "gfx/host/png_library.hpp"

#include <dlfcn.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gfx/host/image_io.hpp"

namespace vortana::gfx {
namespace {

// The # operator does not expand its argument, so the version macros pass through
// VORTANA_PNG_SONAME first; values 16 and 16 give "libpng16.so.16".
#define VORTANA_PNG_TEXT(n) #n
#define VORTANA_PNG_SONAME(dll, so) "libpng" VORTANA_PNG_TEXT(dll) ".so." VORTANA_PNG_TEXT(so)
// The shared library of the libpng whose header this is compiled against.
constexpr const char* kPngLibrary = VORTANA_PNG_SONAME(PNG_LIBPNG_VER_DLLNUM, PNG_LIBPNG_VER_SONUM);
#undef VORTANA_PNG_SONAME
#undef VORTANA_PNG_TEXT

}  // namespace

// RTLD_NOW resolves the library's undefined functions here, so a missing one fails the load, not a
// later call.
PngLibrary::PngLibrary() : handle_(::dlopen(kPngLibrary, RTLD_NOW | RTLD_LOCAL)) {
  if (handle_ == nullptr) throw ImageWriteError(std::string("cannot load ") + kPngLibrary + ": " + ::dlerror());
  // If a lookup throws, the already built handle_ still closes the library.
  Bind(create_write_struct, "png_create_write_struct");
  Bind(create_info_struct, "png_create_info_struct");
  Bind(destroy_write_struct, "png_destroy_write_struct");
  Bind(set_longjmp_fn, "png_set_longjmp_fn");
  Bind(init_io, "png_init_io");
  Bind(set_IHDR, "png_set_IHDR");
  Bind(set_PLTE, "png_set_PLTE");
  Bind(set_compression_level, "png_set_compression_level");
  Bind(write_info, "png_write_info");
  Bind(set_packing, "png_set_packing");
  Bind(write_row, "png_write_row");
  Bind(write_end, "png_write_end");
}

// unique_ptr skips its deleter for null, so a failed load never reaches dlclose.
void PngLibrary::Close::operator()(void* handle) const { ::dlclose(handle); }

void* PngLibrary::Find(const char* name) const {
  void* function = ::dlsym(handle_.get(), name);
  if (function == nullptr) throw ImageWriteError(std::string("cannot find ") + name + " in " + kPngLibrary);
  return function;
}

// The stream keeps the addresses of data_ and size_ and updates both on flush or close, so this
// object must stay in place.
MemoryFile::MemoryFile() : file_(::open_memstream(&data_, &size_)) {
  if (file_ == nullptr) throw ImageWriteError(std::string("cannot start the PNG encoder: ") + std::strerror(errno));
}

MemoryFile::~MemoryFile() {
  // Closed before the free, because closing may still write to the buffer.
  if (file_ != nullptr) std::fclose(file_);
  std::free(data_);
}

// Call once: closing completes data_ and size_, and the result is a copy.
std::vector<std::uint8_t> MemoryFile::Bytes() {
  const bool closed = std::fclose(file_) == 0;
  // Cleared before the throw, so the destructor does not close it again.
  file_ = nullptr;
  if (!closed) throw ImageWriteError("PNG encoding failed");
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(data_);
  return std::vector<std::uint8_t>(bytes, bytes + size_);
}

}  // namespace vortana::gfx
