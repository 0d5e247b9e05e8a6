// Writing a file the user named (a screen dump, a screenshot) without ever replacing what is
// not the program's own: devices, pipes and links stay what they are.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace vortana::gfx {

// One line for the user: the path as given and the system's reason.
struct OutputFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Writes `bytes` to `path`:
// - "-" is standard output;
// - a missing path or a regular file gets a new file: written beside it under a name of its own,
//   flushed to the disk and renamed over it, so it is either the old file or all of the new one;
// - a symbolic link is followed and its target replaced that way; the link stays a link;
// - anything else that exists (a device, a pipe, a socket) is written in place, never replaced.
// A failure throws OutputFileError and leaves nothing behind.
void WriteOutputFile(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace vortana::gfx
