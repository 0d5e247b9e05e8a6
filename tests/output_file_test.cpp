// Writing named files: what each kind of target becomes, and what a failure leaves behind.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "gfx/host/output_file.hpp"

namespace vortana::gfx {
namespace {

namespace fs = std::filesystem;

// Checks that WriteOutputFile chooses its way of writing by what the path leads to: a regular file
// is replaced by renaming a finished one over it, a symbolic link is followed to its target, and a
// device, pipe or socket is written where it is. Tests send the same kBytes, read the target back
// with Contents and list the folder with Names to catch strays. DescriptorOutput is tried
// separately on a descriptor that is already open.
const std::vector<std::uint8_t> kBytes = {'P', '5', '\n', 0, 1, 2, 15};

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// Must stay below kBytes, since these globals are initialised in order of declaration. Building
// from a range keeps the zero byte, so the text is 7 long; a C string would stop after 3.
const std::string kText(kBytes.begin(), kBytes.end());

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// The message of the failure WriteOutputFile reports for `path`, or "" when it succeeds.
std::string FailureOf(const std::string& path) {
  try {
    WriteOutputFile(path, kBytes);
  } catch (const OutputFileError& e) {
    return e.what();
  }
  return "";
}

class OutputFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X in place, so the name has to be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/vortana-output-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir_ = name;
  }
  void TearDown() override {
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(OutputFile, NewAndRegularFilesAreReplacedWholeAndKeepTheirPermissions) {
  const fs::path file = dir_ / "screen.pgm";
  WriteOutputFile(file.string(), kBytes);
  EXPECT_EQ(Contents(file), kText);
  // 31 characters against the 7 of kBytes: overwriting without truncation would leave 24 old ones
  // behind, and the comparison would show them.
  std::ofstream(file) << "an older and much longer screen";
  // 0640 differs from the 0644 a new file gets under the common umask 022, so the mode has to be
  // carried over from the old file.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  WriteOutputFile(file.string(), kBytes);
  EXPECT_EQ(Contents(file), kText);
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_NE(st.st_ino, before.st_ino) << "written beside and renamed over, not in place";
  EXPECT_EQ(st.st_mode & 07777, 0640U);
  EXPECT_EQ(Names(dir_), std::set<std::string>{"screen.pgm"}) << "no temporary file left";
  // A name without a folder lands in the current folder.
  const fs::path cwd = fs::current_path();
  fs::current_path(dir_);
  WriteOutputFile("plain.pgm", kBytes);
  // The current folder belongs to the whole process, so it is put back before the check; dir_ is
  // absolute and still resolves.
  fs::current_path(cwd);
  EXPECT_EQ(Contents(dir_ / "plain.pgm"), kText);
}

TEST_F(OutputFile, LinksAreFollowedAndStayLinks) {
  fs::create_directory(dir_ / "real");
  std::ofstream(dir_ / "real" / "shot.png") << "old";
  fs::create_symlink("real/shot.png", dir_ / "link");        // relative to the link's folder
  fs::create_symlink(dir_ / "link", dir_ / "link-to-link");  // a chain
  fs::create_symlink("real/new.png", dir_ / "dangling");     // names a file not there yet
  for (const char* name : {"link", "link-to-link", "dangling"}) {
    SCOPED_TRACE(name);
    WriteOutputFile((dir_ / name).string(), kBytes);
    EXPECT_TRUE(fs::is_symlink(dir_ / name));
  }
  EXPECT_EQ(Contents(dir_ / "real" / "shot.png"), kText);
  EXPECT_EQ(Contents(dir_ / "real" / "new.png"), kText);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir_ / "real" / "shot.png")));
  EXPECT_EQ(Names(dir_ / "real"), (std::set<std::string>{"new.png", "shot.png"}));
  fs::create_symlink("loop", dir_ / "loop");
  EXPECT_NE(FailureOf((dir_ / "loop").string()).find("Too many levels of symbolic links"), std::string::npos);
}

TEST_F(OutputFile, DevicesPipesAndSocketsAreWrittenInPlace) {
  WriteOutputFile("/dev/null", kBytes);
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ(FailureOf("/dev/full"), "cannot write '/dev/full': No space left on device");
  EXPECT_TRUE(fs::is_character_file("/dev/full"));

  const fs::path fifo = dir_ / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string read;
  // Opening a pipe for writing normally blocks until a reader has it open, so the reader needs its
  // own thread. It ends when the writer closes the pipe, and only after the join may the text be
  // looked at.
  std::thread reader([&] { read = Contents(fifo); });
  WriteOutputFile(fifo.string(), kBytes);
  reader.join();
  EXPECT_EQ(read, kText);
  EXPECT_TRUE(fs::is_fifo(fifo));

  const fs::path socketPath = dir_ / "socket";
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Listening before the writer starts lets its connection queue even if the server thread has not
  // reached accept yet.
  ASSERT_EQ(::listen(listener, 1), 0);
  std::string received;
  std::thread server([&] {
    const int peer = ::accept(listener, nullptr, nullptr);
    char buffer[64];
    // A stream socket may hand the bytes over in pieces, and read gives 0 only once the writer has
    // closed its end, so a connection left open would hang the join.
    for (ssize_t n; (n = ::read(peer, buffer, sizeof buffer)) > 0;)
      received.append(buffer, static_cast<std::size_t>(n));
    ::close(peer);
  });
  WriteOutputFile(socketPath.string(), kBytes);
  server.join();
  ::close(listener);
  EXPECT_EQ(received, kText);
  EXPECT_TRUE(fs::is_socket(socketPath));
  EXPECT_EQ(Names(dir_), (std::set<std::string>{"pipe", "socket"}));
}

TEST_F(OutputFile, TheProgramsOwnDescriptorsAreWrittenAsTheyStand) {
  // /dev/stdout and its kin name a descriptor the program already has: it is written at its
  // place, not opened anew and not replaced, whatever it leads to.
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  {
    DescriptorOutput buffer(::fileno(file));
    std::ostream out(&buffer);
    out << std::string(100000, 'x') << "end";  // more than the buffer holds
    EXPECT_TRUE(out.flush());
    EXPECT_EQ(buffer.Error(), 0);
  }
  // The stream and its descriptor share one file offset, which now stands 100003 bytes in; without
  // the rewind the read would start at the end.
  std::rewind(file);
  std::string read;
  char block[4096];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;) read.append(block, n);
  std::fclose(file);
  EXPECT_EQ(read, std::string(100000, 'x') + "end");
}

}  // namespace
}  // namespace vortana::gfx
