// Where the window's recorded session goes (--record): checked at the start by opening it the
// way the recording will be written, kept on the disk as the session goes, so that a killed
// program or a power cut leaves the keys played so far, and saved to a file of its own when the
// final write fails, so that a lesson is never lost.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "gfx/host/output_file.hpp"

namespace vortana::gfx {

class SessionFile {
 public:
  // Opens the target of `path` ("-": standard output) as the recording will be written:
  // - a pipe, a device, a socket or one of the program's own descriptors is opened now and
  //   written in place as the session goes; a pipe that no program reads is refused at once;
  // - a file (new, or a regular one the user may write) is written at the end as any output
  //   file is, all of it or nothing; until then the session goes, key by key, to a journal
  //   beside it, PATH.part, which a program that was killed leaves behind. A link is followed to
  //   where the file will be.
  // Throws OutputFileError with one line naming the fault.
  explicit SessionFile(std::string path);
  ~SessionFile();
  SessionFile(const SessionFile&) = delete;
  SessionFile& operator=(const SessionFile&) = delete;

  // Adds text of the session that will not change (the seed, then each key taken), written at
  // once (the journal is flushed to the disk at most every half second). A failure is kept for
  // Finish; the session goes on.
  void Append(std::string_view text);

  // What became of the session: written to its target, or else saved to `fallback` (empty
  // when nothing could be saved), with the reason the target refused it.
  struct Outcome {
    bool written = false;
    std::string failure;   // "cannot write 'lesson.txt': No such file or directory"
    std::string fallback;  // where the session was saved instead
  };

  // Writes the whole session, `script` (which begins with all that was appended), to the target.
  // When that fails it is saved instead, in order, to the journal (if it is still there), to a
  // new file in the program's state folder ($XDG_STATE_HOME/vortana, else
  // ~/.local/state/vortana), or in $TMPDIR (else /tmp).
  Outcome Finish(std::string_view script);

 private:
  std::string path_;
  int stream_ = -1;   // a target written in place
  int journal_ = -1;  // the journal of a file target
  std::string journalPath_;
  std::size_t appended_ = 0;
  int appends_ = 0;                                   // the first holds the seed and the preset, each further one a key
  int error_ = 0;                                     // the first failed write of a stream, 0 when none failed
  std::chrono::steady_clock::time_point lastSync_{};  // the journal's last flush to the disk
};

}  // namespace vortana::gfx
