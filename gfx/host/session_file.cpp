// The recorded session's file (see session_file.hpp).
#include "gfx/host/session_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <span>
#include <vector>

namespace vortana::gfx {
namespace {

constexpr int kMaxNames = 100;                           // numbered names tried for a journal or a fallback file
constexpr std::chrono::milliseconds kSyncInterval{500};  // the journal's flushes to the disk, at most

[[noreturn]] void Refuse(const std::string& path, const std::string& why) {
  throw OutputFileError("cannot record to " + OutputName(path) + ": " + why);
}

bool WriteAll(int fd, std::string_view text) {
  return WriteAllBytes(fd, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// A pipe, a device or a socket, opened as the final write opens it, except that a pipe is opened
// without waiting: with no program reading it, the opening fails at once instead of hanging.
int OpenInPlace(const std::string& path, const struct stat& status) {
  if (!S_ISFIFO(status.st_mode)) return OpenOutputInPlace(path, status, 0);
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) Refuse(path, errno == ENXIO ? std::string("no program reads from this pipe") : std::strerror(errno));
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);  // the session's writes wait for the reader
  return fd;
}

// Creates a new file `stem` + `suffix`, or stem-2 + suffix, stem-3 ... when the name is taken;
// returns the descriptor and sets `name`, or -1 with errno set.
int CreateNumbered(const std::string& stem, const std::string& suffix, std::string& name) {
  for (int n = 1; n <= kMaxNames; ++n) {
    name = stem + (n == 1 ? "" : "-" + std::to_string(n)) + suffix;
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Whether `fd` is still the file named `path` (its folder may have been removed meanwhile).
bool StillNamed(int fd, const std::string& path) {
  struct stat open {};
  struct stat named {};
  return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

std::string EnvOr(const char* name, const std::string& otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::string(value) : otherwise;
}

// Saves `script` to a new file in the first folder that takes it; its path, or empty.
std::string SaveElsewhere(std::string_view script) {
  std::vector<std::string> folders;
  const std::string home = EnvOr("HOME", "");
  const std::string state = EnvOr("XDG_STATE_HOME", home.empty() ? "" : home + "/.local/state");
  if (!state.empty()) folders.push_back(state + "/vortana");
  folders.push_back(EnvOr("TMPDIR", "/tmp"));
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  for (const std::string& folder : folders) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string name;
    const int fd = CreateNumbered(folder + "/vortana-session-" + stamp, ".txt", name);
    if (fd < 0) continue;
    const bool saved = WriteAll(fd, script) && ::fsync(fd) == 0;
    if (::close(fd) == 0 && saved) return name;
    ::unlink(name.c_str());
  }
  return {};
}

}  // namespace

SessionFile::SessionFile(std::string path) : path_(std::move(path)) {
  if (path_ == "-") {
    stream_ = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    if (stream_ < 0) Refuse(path_, "standard output is closed");
    return;
  }
  const OutputTarget followed = FollowOutputLinks(path_);
  if (followed.descriptor >= 0) {
    stream_ = ::fcntl(followed.descriptor, F_DUPFD_CLOEXEC, 0);
    if (stream_ < 0) Refuse(path_, std::strerror(errno));
    return;
  }
  const std::string& target = followed.path;
  struct stat status {};
  if (::stat(target.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) Refuse(path_, "it is a folder");
    if (!S_ISREG(status.st_mode)) {
      stream_ = OpenInPlace(path_, status);
      return;
    }
    // The final write keeps a read-only file as it is.
    if (::access(target.c_str(), W_OK) != 0) Refuse(path_, std::strerror(errno));
  } else if (errno != ENOENT) {
    Refuse(path_, std::strerror(errno));
  }
  // A file: its journal beside it, which shows too that its folder takes new files.
  const std::filesystem::path file(target);
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  journal_ = CreateNumbered(target, ".part", journalPath_);
  if (journal_ < 0 && errno == ENAMETOOLONG)
    journal_ = CreateNumbered((folder / "vortana-session").string(), ".part", journalPath_);
  if (journal_ >= 0) return;
  const int error = errno;
  std::error_code ec;
  if (error == ENOENT || (error == ENOTDIR && !std::filesystem::is_directory(folder, ec))) {
    Refuse(path_, target == path_ ? "there is no folder " + OutputName(folder.string())
                                  : "it links to " + OutputName(target) + ", in a folder that does not exist");
  }
  Refuse(path_, std::strerror(error));
}

SessionFile::~SessionFile() {
  if (stream_ >= 0) ::close(stream_);
  if (journal_ >= 0) ::close(journal_);
  // A session that ends before its first key (the window did not open) leaves no journal.
  if (!journalPath_.empty() && appends_ <= 1) ::unlink(journalPath_.c_str());
}

void SessionFile::Append(std::string_view text) {
  appended_ += text.size();
  ++appends_;
  if (stream_ >= 0) {
    if (error_ == 0 && !WriteAll(stream_, text)) error_ = errno;
    return;
  }
  // The journal only keeps the session safe; when it fails the session goes on. Written at once,
  // a key survives a kill; flushed to the disk at most every kSyncInterval, a burst of keys
  // does not wait for the disk key by key (the system flushes the rest within half a minute).
  if (journal_ < 0) return;
  bool kept = WriteAll(journal_, text);
  const auto now = std::chrono::steady_clock::now();
  if (kept && now - lastSync_ >= kSyncInterval) {
    kept = ::fdatasync(journal_) == 0;
    lastSync_ = now;
  }
  if (!kept) {
    ::close(journal_);
    journal_ = -1;
  }
}

SessionFile::Outcome SessionFile::Finish(std::string_view script) {
  Outcome outcome;
  const std::string_view rest = script.substr(std::min(appended_, script.size()));
  if (stream_ >= 0) {
    if (error_ == 0 && !WriteAll(stream_, rest)) error_ = errno;
    if (::close(stream_) != 0 && error_ == 0) error_ = errno;
    stream_ = -1;
    outcome.written = error_ == 0;
    if (!outcome.written) {
      outcome.failure =
          (path_ == "-" ? std::string("cannot write to standard output") : "cannot write " + OutputName(path_)) + ": " +
          std::strerror(error_);
    }
  } else {
    try {
      WriteOutputFile(path_, std::span(reinterpret_cast<const std::uint8_t*>(script.data()), script.size()));
      outcome.written = true;
    } catch (const OutputFileError& e) {
      outcome.failure = e.what();
    }
  }
  if (!outcome.written) {
    // The journal, completed, where it still is; else a file of its own elsewhere.
    if (journal_ >= 0 && StillNamed(journal_, journalPath_) && WriteAll(journal_, rest) && ::fsync(journal_) == 0) {
      outcome.fallback = journalPath_;
    } else {
      outcome.fallback = SaveElsewhere(script);
    }
  }
  if (journal_ >= 0) ::close(journal_);
  journal_ = -1;
  // Kept only when it holds the session, or part of it where nothing else could be saved.
  const bool saved = outcome.written || !outcome.fallback.empty();
  if (!journalPath_.empty() && saved && outcome.fallback != journalPath_) ::unlink(journalPath_.c_str());
  journalPath_.clear();
  return outcome;
}

}  // namespace vortana::gfx
