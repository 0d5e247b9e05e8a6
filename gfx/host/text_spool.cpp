// The spool: a buffer in memory, emptied into an unnamed temporary file whenever it is full.
#include "gfx/host/text_spool.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>

#include "gfx/host/output_file.hpp"

namespace vortana::gfx {
namespace {

[[noreturn]] void Fail(std::string_view what, int error) {
  throw OutputFileError("cannot " + std::string(what) +
                        " the temporary file of a long output: " + std::strerror(error));
}

// A file with no name in the folder for temporary files; with a name removed at once where the
// file system has no unnamed files.
int UnnamedFile() {
  const char* folder = std::getenv("TMPDIR");
  const std::string dir = folder != nullptr && *folder != '\0' ? folder : "/tmp";
  int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  std::string name = dir + "/.vortana-spool-XXXXXX";
  fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) Fail("make", errno);
  ::unlink(name.c_str());
  return fd;
}

}  // namespace

TextSpool::TextSpool(std::size_t inMemory) : limit_(inMemory) { buffer_.reserve(limit_); }

TextSpool::~TextSpool() {
  if (fd_ >= 0) ::close(fd_);
}

void TextSpool::Spill() {
  if (fd_ < 0) fd_ = UnnamedFile();
  std::string_view rest = buffer_;
  while (!rest.empty()) {
    const ssize_t n = ::write(fd_, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail("write", n == 0 ? EIO : errno);
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  buffer_.clear();
}

void TextSpool::Append(std::string_view text) {
  if (buffer_.size() + text.size() > limit_) Spill();
  if (text.size() > limit_) {
    buffer_ = text;
    Spill();
    return;
  }
  buffer_ += text;
}

void TextSpool::CopyTo(std::ostream& out) {
  if (fd_ >= 0) {
    if (::lseek(fd_, 0, SEEK_SET) != 0) Fail("read", errno);
    char block[1 << 16];
    for (;;) {
      const ssize_t n = ::read(fd_, block, sizeof block);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) Fail("read", errno);
      if (n == 0) break;
      out.write(block, n);
    }
  }
  out << buffer_;
}

}  // namespace vortana::gfx
