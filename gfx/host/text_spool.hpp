// Text of any length kept for later: in memory while it is short, then in an unnamed temporary
// file, so that a long list costs disk, not memory.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace vortana::gfx {

class TextSpool {
 public:
  // Keeps up to `inMemory` bytes in memory; beyond that the text goes to a file in $TMPDIR (or
  // /tmp) that has no name and goes with the spool.
  explicit TextSpool(std::size_t inMemory = 1 << 20);
  ~TextSpool();
  TextSpool(const TextSpool&) = delete;
  TextSpool& operator=(const TextSpool&) = delete;

  // Throws OutputFileError when the temporary file cannot be made or written.
  void Append(std::string_view text);
  // Writes all the text to `out`, in order. Throws OutputFileError when the file cannot be read.
  void CopyTo(std::ostream& out);

 private:
  void Spill();

  std::string buffer_;
  std::size_t limit_;
  int fd_ = -1;
};

}  // namespace vortana::gfx
