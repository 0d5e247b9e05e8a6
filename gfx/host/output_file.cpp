// Writes a named file: new and regular files atomically beside their target, links followed,
// devices, pipes and sockets in place, "-" to standard output.
#include "gfx/host/output_file.hpp"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "gfx/plain_text.hpp"

namespace vortana::gfx {
namespace {

constexpr int kMaxLinks = 40;          // links followed before giving up, as the system does
constexpr int kMaxTemporaryTries = 100;

[[noreturn]] void Fail(const std::string& path, int error) {
  throw OutputFileError("cannot write '" + path + "': " + std::strerror(error));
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

// Writes all of `bytes`; false (errno set) on failure.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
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

// The program's own descriptor N when `path` is /dev/fd/N, /proc/self/fd/N or
// /proc/<its pid>/fd/N; -1 otherwise.
int OwnDescriptor(const std::string& path) {
  const std::string self = "/proc/" + std::to_string(::getpid()) + "/fd/";
  for (const std::string& prefix : {std::string("/dev/fd/"), std::string("/proc/self/fd/"), self}) {
    if (!path.starts_with(prefix)) continue;
    const std::string_view digits = std::string_view(path).substr(prefix.size());
    if (const std::optional<int> fd = ReadWholeNumber<int>(digits)) return *fd;
  }
  return -1;
}

// What a path names once every symbolic link on its last part is followed (a link may name a
// link, relative to its own folder): a file name, or one of the program's own descriptors
// (/dev/stdout is a link to /proc/self/fd/1).
struct Target {
  std::string path;
  int descriptor = -1;
};

Target FollowLinks(const std::string& given) {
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

// A device, a pipe or a socket: opened as it is and written, never replaced. `flags` adds
// O_TRUNC for a regular file written through a link.
void WriteInPlace(const std::string& given, const struct stat& status, int flags, std::span<const std::uint8_t> bytes) {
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
  Descriptor file(fd);
  if (!WriteAll(file.fd, bytes) || !file.Close()) Fail(given, errno);
}

// A new file under a name of its own beside the target, flushed, then renamed over it.
// `old` is the status of the file replaced, if there is one.
void ReplaceAtomically(const std::string& given, const std::string& target, const struct stat* old,
                       std::span<const std::uint8_t> bytes) {
  const std::filesystem::path path(target);
  if (!path.has_filename()) Fail(given, EISDIR);
  if (old != nullptr && ::access(target.c_str(), W_OK) != 0) Fail(given, errno);  // a read-only file stays
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  const std::string stem = (folder / ("." + path.filename().string() + ".tmp-" + std::to_string(::getpid()))).string();
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < kMaxTemporaryTries; ++attempt) {
    temporary = stem + "-" + std::to_string(attempt);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) Fail(given, errno);
  }
  if (fd < 0) Fail(given, EEXIST);
  Descriptor file(fd);
  const auto failAndRemove = [&](int error) {
    if (file.fd >= 0) file.Close();
    ::unlink(temporary.c_str());
    Fail(given, error);
  };
  // A file that is replaced keeps its permissions.
  if (old != nullptr && ::fchmod(file.fd, old->st_mode & 07777) != 0) failAndRemove(errno);
  if (!WriteAll(file.fd, bytes) || ::fsync(file.fd) != 0) failAndRemove(errno);
  if (!file.Close()) failAndRemove(errno);
  if (::rename(temporary.c_str(), target.c_str()) != 0) failAndRemove(errno);
  // The new name on the disk too; a folder that cannot be flushed still holds the file.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace

void WriteOutputFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  if (path == "-") {
    if (!WriteAll(STDOUT_FILENO, bytes)) {
      throw OutputFileError(std::string("cannot write to standard output: ") + std::strerror(errno));
    }
    return;
  }
  // One of the program's own descriptors is written as it stands, at its place, like "-".
  const Target target = FollowLinks(path);
  if (target.descriptor >= 0) {
    if (!WriteAll(target.descriptor, bytes)) Fail(path, errno);
    return;
  }
  // What the path stands for, links followed the way the system follows them.
  struct stat status {};
  const bool exists = ::stat(path.c_str(), &status) == 0;
  if (!exists && errno != ENOENT) Fail(path, errno);
  if (exists && S_ISDIR(status.st_mode)) Fail(path, EISDIR);
  if (exists && !S_ISREG(status.st_mode)) return WriteInPlace(path, status, 0, bytes);
  struct stat named {};
  if (exists && (::lstat(target.path.c_str(), &named) != 0 || named.st_dev != status.st_dev ||
                 named.st_ino != status.st_ino)) {
    // A link the system follows otherwise than its text says (a descriptor of another
    // program): the file is written through it, as the shell would.
    return WriteInPlace(path, status, O_TRUNC, bytes);
  }
  ReplaceAtomically(path, target.path, exists ? &status : nullptr, bytes);
}

}  // namespace vortana::gfx
