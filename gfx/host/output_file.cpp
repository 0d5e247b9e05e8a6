// Writes named files: new and regular files atomically beside their target, links followed,
// devices, pipes and sockets in place, "-" to standard output; the outputs of a run all or none.
#include "gfx/host/output_file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "text/plain_text.hpp"

namespace vortana::gfx {
namespace {

constexpr int kMaxLinks = 40;  // links followed before giving up, as the system does
constexpr int kMaxTemporaryTries = 100;
// A temporary file's name: this, the process id, '-' and a count. It is short, so that any name
// that fits the folder has a temporary that fits too.
constexpr std::string_view kTemporaryPrefix = ".vortana-tmp-";

[[noreturn]] void Fail(const std::string& path, int error) {
  if (path == "-") throw OutputFileError(std::string("cannot write to standard output: ") + std::strerror(error));
  throw OutputFileError("cannot write " + OutputName(path) + ": " + std::strerror(error));
}

// Closes a descriptor when it goes out of scope.
struct Descriptor {
  int fd = -1;
  explicit Descriptor(int f) : fd(f) {}
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  // Closes it now; false (errno set) when the system reports a failed write at the close.
  bool Close() {
    const int f = fd;
    fd = -1;
    return ::close(f) == 0;
  }
};

}  // namespace

bool WriteAllBytes(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

namespace {

// The program's own descriptor N when `path` is /dev/fd/N, /proc/self/fd/N or
// /proc/<its pid>/fd/N; -1 otherwise.
int OwnDescriptor(const std::string& path) {
  const std::string self = "/proc/" + std::to_string(::getpid()) + "/fd/";
  for (const std::string& prefix : {std::string("/dev/fd/"), std::string("/proc/self/fd/"), self}) {
    if (!path.starts_with(prefix)) continue;
    const std::string_view digits = std::string_view(path).substr(prefix.size());
    if (const std::optional<int> fd = text::ReadWholeNumber<int>(digits)) return *fd;
  }
  return -1;
}

}  // namespace

OutputTarget FollowOutputLinks(const std::string& given) {
  std::string path = given;
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    if (const int fd = OwnDescriptor(path); fd >= 0) return {path, fd};
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
      if (errno == ENOENT) return {path};  // nothing there yet: it is created under this name
      Fail(given, errno);
    }
    if (!S_ISLNK(st.st_mode)) return {path};
    std::vector<char> text(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    ssize_t n = 0;
    while ((n = ::readlink(path.c_str(), text.data(), text.size())) == static_cast<ssize_t>(text.size())) {
      text.resize(text.size() * 2);
    }
    if (n < 0) Fail(given, errno);
    const std::filesystem::path link(std::string(text.data(), static_cast<std::size_t>(n)));
    path = link.is_absolute() ? link.string() : (std::filesystem::path(path).parent_path() / link).string();
  }
  Fail(given, ELOOP);
}

namespace {

// The process id in the name of a temporary file that a run of this program left, or 0: names
// "<prefix>PID-N", and "." NAME ".tmp-PID-N" beside the file NAME (what earlier versions used).
pid_t TemporaryOwner(std::string_view entry, std::string_view target) {
  std::string_view rest;
  const std::string earlier = "." + std::string(target) + ".tmp-";
  if (entry.starts_with(kTemporaryPrefix)) {
    rest = entry.substr(kTemporaryPrefix.size());
  } else if (entry.starts_with(earlier)) {
    rest = entry.substr(earlier.size());
  } else {
    return 0;
  }
  const std::size_t dash = rest.find('-');
  if (dash == std::string_view::npos || !text::ReadWholeNumber<unsigned>(rest.substr(dash + 1))) return 0;
  const std::optional<pid_t> pid = text::ReadWholeNumber<pid_t>(rest.substr(0, dash));
  return pid.value_or(0);
}

// Removes the temporary files of runs that were killed while they wrote into `folder`: those of
// our own names whose process is gone.
void RemoveStaleTemporaries(const std::filesystem::path& folder, std::string_view target) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t pid = TemporaryOwner(entry->d_name, target);
    if (pid > 0 && pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH)
      ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

// Gives the unnamed file `fd` the name `name`; false (errno set) when it cannot.
bool LinkUnnamed(int fd, const std::string& name) {
  if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return true;
  if (errno == EEXIST) return false;
  // Without the right to link a descriptor itself, through its name in /proc.
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

}  // namespace

// One output of a batch: a stream written in place, or a file under a temporary name.
struct OutputBatch::Pending {
  std::string given;  // the path as the user gave it
  int fd = -1;
  bool ownsFd = true;
  // A stream: the bytes to write, and for a regular file written through a link, that it is
  // cut to their length first.
  std::vector<std::uint8_t> bytes;
  bool truncate = false;
  // A file: where it goes, and its temporary name (none while it is unnamed).
  bool isFile = false;
  std::string target;
  std::filesystem::path folder;
  std::string temporary;
  bool done = false;

  ~Pending() {
    if (ownsFd && fd >= 0) ::close(fd);
    if (isFile && !done && !temporary.empty()) ::unlink(temporary.c_str());
  }
};

namespace {

using Pending = OutputBatch::Pending;

// A device, a pipe or a socket, opened as it is, to be written in place.
void OpenInPlace(Pending& out, const struct stat& status) { out.fd = OpenOutputInPlace(out.given, status, 0); }

}  // namespace

int OpenOutputInPlace(const std::string& given, const struct stat& status, int flags) {
  int fd = ::open(given.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | flags);
  if (fd < 0 && errno == ENXIO && S_ISSOCK(status.st_mode)) {
    // A socket cannot be opened; a program listening on it is connected to instead.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (given.size() >= sizeof address.sun_path) Fail(given, ENAMETOOLONG);
    std::memcpy(address.sun_path, given.c_str(), given.size() + 1);
    fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      const int error = errno;
      ::close(fd);
      Fail(given, error);
    }
  }
  if (fd < 0) Fail(given, errno);
  return fd;
}

namespace {

// A new file beside the target, written in full and flushed, to be renamed over it. `old` is the
// status of the file it replaces, if there is one.
void PrepareFile(Pending& out, const std::string& target, const struct stat* old, std::span<const std::uint8_t> bytes) {
  const std::string& given = out.given;
  const std::filesystem::path path(target);
  if (!path.has_filename()) Fail(given, EISDIR);
  if (old != nullptr && ::access(target.c_str(), W_OK) != 0) Fail(given, errno);  // a read-only file stays
  out.isFile = true;
  out.target = target;
  out.folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  RemoveStaleTemporaries(out.folder, path.filename().string());
  // Unnamed until it is complete, where the file system has such files; else under a name of
  // its own that a later run removes if this one is killed.
  out.fd = ::open(out.folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (out.fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) Fail(given, errno);
  const std::string stem = (out.folder / kTemporaryPrefix).string() + std::to_string(::getpid()) + "-";
  for (int attempt = 0; out.fd < 0 && attempt < kMaxTemporaryTries; ++attempt) {
    out.temporary = stem + std::to_string(attempt);
    out.fd = ::open(out.temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (out.fd < 0 && errno != EEXIST) {
      out.temporary.clear();
      Fail(given, errno);
    }
  }
  if (out.fd < 0) {
    out.temporary.clear();
    Fail(given, EEXIST);
  }
  // A file that is replaced keeps its permissions.
  if (old != nullptr && ::fchmod(out.fd, old->st_mode & 07777) != 0) Fail(given, errno);
  if (!WriteAllBytes(out.fd, bytes) || ::fsync(out.fd) != 0) Fail(given, errno);
}

// Puts a prepared file in place of its target.
void ReplaceFile(Pending& out) {
  const std::string& given = out.given;
  if (out.temporary.empty()) {
    // A new file is linked in under its own name; one that replaces another gets a temporary
    // name first, to be renamed over it.
    if (LinkUnnamed(out.fd, out.target)) {
      out.done = true;
    } else if (errno != EEXIST) {
      Fail(given, errno);
    }
    const std::string stem = (out.folder / kTemporaryPrefix).string() + std::to_string(::getpid()) + "-";
    for (int attempt = 0; !out.done && out.temporary.empty() && attempt < kMaxTemporaryTries; ++attempt) {
      const std::string name = stem + std::to_string(attempt);
      if (LinkUnnamed(out.fd, name)) {
        out.temporary = name;
      } else if (errno != EEXIST) {
        Fail(given, errno);
      }
    }
    if (!out.done && out.temporary.empty()) Fail(given, EEXIST);
  }
  Descriptor file(out.fd);
  out.fd = -1;
  if (!file.Close()) Fail(given, errno);
  if (!out.done && ::rename(out.temporary.c_str(), out.target.c_str()) != 0) Fail(given, errno);
  out.done = true;
  // The new name on the disk too; a folder that cannot be flushed still holds the file.
  const int dir = ::open(out.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace

OutputBatch::OutputBatch() = default;
OutputBatch::~OutputBatch() = default;

void OutputBatch::Add(const std::string& path, std::span<const std::uint8_t> bytes) {
  if (path.empty()) throw OutputFileError("cannot write a file without a name: the name is empty");
  auto out = std::make_unique<Pending>();
  out->given = path;
  const auto stream = [&](int fd, bool owned) {
    out->fd = fd;
    out->ownsFd = owned;
    out->bytes.assign(bytes.begin(), bytes.end());
    pending_.push_back(std::move(out));
  };
  if (path == "-") return stream(STDOUT_FILENO, false);
  // One of the program's own descriptors is written as it stands, at its place, like "-".
  const OutputTarget target = FollowOutputLinks(path);
  if (target.descriptor >= 0) return stream(target.descriptor, false);
  // What the path stands for, links followed the way the system follows them.
  struct stat status {};
  const bool exists = ::stat(path.c_str(), &status) == 0;
  if (!exists && errno != ENOENT) Fail(path, errno);
  if (exists && S_ISDIR(status.st_mode)) Fail(path, EISDIR);
  if (exists && !S_ISREG(status.st_mode)) {
    OpenInPlace(*out, status);
    return stream(out->fd, true);
  }
  struct stat named {};
  if (exists &&
      (::lstat(target.path.c_str(), &named) != 0 || named.st_dev != status.st_dev || named.st_ino != status.st_ino)) {
    // A link the system follows otherwise than its text says (a descriptor of another
    // program): the file is written through it, as the shell would.
    OpenInPlace(*out, status);
    out->truncate = true;
    return stream(out->fd, true);
  }
  PrepareFile(*out, target.path, exists ? &status : nullptr, bytes);
  pending_.push_back(std::move(out));
}

void OutputBatch::WriteStreams() {
  for (const std::unique_ptr<Pending>& out : pending_) {
    if (out->isFile || out->done) continue;
    if (out->truncate && ::ftruncate(out->fd, 0) != 0) Fail(out->given, errno);
    if (!WriteAllBytes(out->fd, out->bytes)) Fail(out->given, errno);
    out->done = true;
    if (out->ownsFd) {
      Descriptor file(out->fd);
      out->fd = -1;
      if (!file.Close()) Fail(out->given, errno);
    }
    written_.push_back(OutputName(out->given));
  }
}

void OutputBatch::ReplaceFiles() {
  for (const std::unique_ptr<Pending>& out : pending_) {
    if (!out->isFile || out->done) continue;
    ReplaceFile(*out);
    written_.push_back(OutputName(out->given));
  }
}

void WriteOutputFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  OutputBatch batch;
  batch.Add(path, bytes);
  batch.WriteStreams();
  batch.ReplaceFiles();
}

std::string OutputName(const std::string& path) {
  return path == "-" ? "standard output" : "'" + text::ShownOnTerminal(path) + "'";
}

void HoldClosedStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // Read-only for an output, write-only for the input: every use fails.
    const int held = ::open("/dev/null", (fd == STDIN_FILENO ? O_WRONLY : O_RDONLY) | O_NOCTTY);
    if (held >= 0 && held != fd) {
      ::dup2(held, fd);
      ::close(held);
    }
  }
}

DescriptorOutput::DescriptorOutput(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }

DescriptorOutput::~DescriptorOutput() { Flush(); }

bool DescriptorOutput::Flush() {
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(pbase()),
                                            static_cast<std::size_t>(pptr() - pbase()));
  setp(buffer_, buffer_ + sizeof buffer_);
  if (error_ == 0 && !WriteAllBytes(fd_, bytes)) error_ = errno;
  if (error_ == 0) return true;
  errno = error_;
  return false;
}

DescriptorOutput::int_type DescriptorOutput::overflow(int_type c) {
  if (!Flush()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize DescriptorOutput::xsputn(const char* s, std::streamsize n) {
  std::streamsize done = 0;
  while (done < n) {
    if (pptr() == epptr() && !Flush()) return done;
    const std::streamsize room = std::min<std::streamsize>(epptr() - pptr(), n - done);
    std::memcpy(pptr(), s + done, static_cast<std::size_t>(room));
    pbump(static_cast<int>(room));
    done += room;
  }
  return done;
}

int DescriptorOutput::sync() { return Flush() ? 0 : -1; }

}  // namespace vortana::gfx
