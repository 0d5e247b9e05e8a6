// Writing files the user named (a screen dump, a screenshot, a recording) without ever
// replacing what is not the program's own: devices, pipes and links stay what they are. The
// outputs of one run are written all or none, as far as the system lets them be.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

namespace vortana::gfx {

// One line for the user: the path as given (as a message shows it) and the system's reason.
struct OutputFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The outputs of one run. Each path becomes:
// - "-": standard output;
// - a missing path or a regular file: a new file, written in full under a temporary name beside
//   it (unnamed where the file system allows it, so that a killed run leaves nothing), flushed
//   to the disk and renamed over it, so that it is either the old file or all of the new one;
// - a symbolic link: followed, and its target replaced that way; the link stays a link;
// - anything else that exists (a device, a pipe, a socket, a descriptor of the program's own):
//   written in place, never replaced.
// Add checks an output and prepares it: a file is written under its temporary name, anything
// else is opened. WriteStreams then writes what is written in place, which cannot be undone,
// and ReplaceFiles last renames the files over their targets. A failure at any step throws
// OutputFileError; files not yet renamed stay as they were, and their temporaries are removed
// with the batch. Written() names what was written before the failure.
class OutputBatch {
 public:
  OutputBatch();
  ~OutputBatch();
  OutputBatch(const OutputBatch&) = delete;
  OutputBatch& operator=(const OutputBatch&) = delete;

  void Add(const std::string& path, std::span<const std::uint8_t> bytes);
  void WriteStreams();
  void ReplaceFiles();
  // The outputs written so far, as messages name them: "standard output", 'NAME'.
  const std::vector<std::string>& Written() const { return written_; }
  // Counts in an output the caller wrote itself between WriteStreams and ReplaceFiles.
  void NoteWritten(std::string name) { written_.push_back(std::move(name)); }

  struct Pending;

 private:
  std::vector<std::unique_ptr<Pending>> pending_;
  std::vector<std::string> written_;
};

// One output on its own: a batch of one.
void WriteOutputFile(const std::string& path, std::span<const std::uint8_t> bytes);

// The pieces of the writer that the recording of a session (session_file.hpp) shares:
//
// Where writing to `path` goes: the name reached once each symbolic link on its last part is
// followed (a link may name a link, relative to its own folder), or one of the program's own
// descriptors (/dev/fd/N, /proc/self/fd/N; /dev/stdout leads there), written where it stands.
// Throws OutputFileError for a link that cannot be read, or too many.
struct OutputTarget {
  std::string path;
  int descriptor = -1;
};
OutputTarget FollowOutputLinks(const std::string& path);
// Opens a device, a pipe or a socket (a program listening on it is connected to) that `path`
// names, with status `status`, to be written in place, adding `flags` to the opening; returns
// the descriptor or throws OutputFileError.
int OpenOutputInPlace(const std::string& path, const struct stat& status, int flags);
// Writes all of `bytes`; false (errno set) on failure.
bool WriteAllBytes(int fd, std::span<const std::uint8_t> bytes);

// How messages name an output path: "standard output" for "-", else the path in quotes, shown
// as a terminal may show it.
std::string OutputName(const std::string& path);

// Gives each standard stream (0, 1, 2) that was closed a descriptor that refuses its use, so that
// no file the program opens takes its number and a write to a closed standard output fails with
// the system's reason ("Bad file descriptor").
void HoldClosedStandardStreams();

// A stream buffer that writes to a descriptor (standard output) and keeps the system's reason
// for the first write that failed, so that the program can tell it; every write after that
// fails too.
class DescriptorOutput : public std::streambuf {
 public:
  explicit DescriptorOutput(int fd);
  ~DescriptorOutput() override;
  DescriptorOutput(const DescriptorOutput&) = delete;
  DescriptorOutput& operator=(const DescriptorOutput&) = delete;
  // The errno of the first failed write, or 0.
  int Error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  bool Flush();

  int fd_;
  int error_ = 0;
  char buffer_[1 << 14];
};

}  // namespace vortana::gfx
