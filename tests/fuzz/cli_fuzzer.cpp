// libFuzzer entry for the command line as users type it: the input is an argument vector
// (arguments separated by NUL bytes), then, after two NUL bytes, the text of a key script that is
// both the file keys.txt and standard input. The whole command runs in process, in a scratch
// folder set up anew for each input with files of every kind an output may meet: a file, a
// read-only file, links (to a file, to nothing, to themselves), a folder, a pipe that another
// thread reads, a name that only just fits. Standard output is a file, a full device or closed.
// After each run:
// - the exit code is 0, 1 or 2, and standard error has at most two lines of printable text;
// - a run that fails changes no file unless it says what it wrote;
// - no temporary file is left; a state report on a run that succeeds is complete.
// A broken rule, an exception out of the command or a sanitizer report is a finding.
//
// Arguments "@long" and "@toolong" stand for a file name of 250 and of 256 bytes;
// "@stdout-full" and "@stdout-closed" are not arguments but send standard output to /dev/full
// or close it.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/fuzz/finding.hpp"
#include "app/cli.hpp"
#include "gfx/host/output_file.hpp"

namespace {

namespace fs = std::filesystem;

// Idle polls an input may ask for in all, so that a run stays short (the title screen draws on
// every poll).
constexpr long long kMaxIdlePolls = 2000;

using vortana::fuzz::Check;
using vortana::fuzz::Report;

// The folders of the fuzzer: `work` is the scratch folder the command runs in.
struct Places {
  fs::path home;  // where the fuzzer was started, to come back to after each run
  fs::path base;
  fs::path work;
  fs::path standardOutput;
};

const Places& Scratch() {
  static const Places places = [] {
    std::error_code ec;
    // Memory-backed where there is one: every output is flushed to the disk.
    std::string root = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string name = root + "/vortana-cli-fuzz-XXXXXX";
    if (::mkdtemp(name.data()) == nullptr) Report("cannot make the scratch folder");
    Places p{fs::current_path(), name, fs::path(name) / "w", fs::path(name) / "stdout"};
    return p;
  }();
  // Gone when the fuzzer ends (registered after `places` is made, so run before it goes).
  static const bool removedAtExit =
      std::atexit([] {
        std::error_code ignored;
        fs::permissions(Scratch().work / "ro", fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(Scratch().base, ignored);
      }) == 0;
  static_cast<void>(removedAtExit);
  return places;
}

// In the scratch folder for the life of the object.
class Inside {
 public:
  explicit Inside(const Places& places) : home_(places.home) {
    if (::chdir(places.work.c_str()) != 0) Report("cannot enter the scratch folder");
  }
  ~Inside() {
    if (::chdir(home_.c_str()) != 0) Report("cannot go back to the fuzzer's folder");
  }
  Inside(const Inside&) = delete;
  Inside& operator=(const Inside&) = delete;

 private:
  fs::path home_;
};

const std::string kLongName = std::string(250, 'n');
const std::string kTooLongName = std::string(256, 'n');

void WriteText(const fs::path& path, std::string_view text) { std::ofstream(path, std::ios::binary) << text; }

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The scratch folder afresh: every kind of place an output may be sent to.
void SetUp(const fs::path& work, std::string_view script) {
  std::error_code ec;
  if (fs::exists(work / "ro", ec)) fs::permissions(work / "ro", fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(work, ec);
  fs::create_directories(work / "real");
  fs::create_directory(work / "dir");
  fs::create_directory(work / "ro");
  WriteText(work / "out.pgm", "old\n");
  WriteText(work / "out.png", "old\n");
  WriteText(work / "real" / "shot.png", "old\n");
  WriteText(work / "readonly.pgm", "old\n");
  WriteText(work / "keys.txt", script);
  WriteText(work / kLongName, "old\n");
  fs::permissions(work / "readonly.pgm", fs::perms::owner_read);
  fs::permissions(work / "ro", fs::perms::owner_read | fs::perms::owner_exec);
  fs::create_symlink("real/shot.png", work / "link.png");
  fs::create_symlink("real/none.png", work / "dangling.png");
  fs::create_symlink("loop", work / "loop");
  if (::mkfifo((work / "fifo").c_str(), 0600) != 0) Report("cannot make the pipe");
}

// What the folder holds: each name with its kind and its contents (a link's text).
std::map<std::string, std::string> Snapshot(const fs::path& work) {
  std::map<std::string, std::string> seen;
  for (const auto& entry : fs::recursive_directory_iterator(work)) {
    const std::string name = entry.path().lexically_relative(work).string();
    const fs::file_status status = entry.symlink_status();
    if (fs::is_symlink(status)) {
      seen[name] = "link " + fs::read_symlink(entry.path()).string();
    } else if (fs::is_regular_file(status)) {
      seen[name] = "file " + ReadText(entry.path());
    } else {
      seen[name] = "other " + std::to_string(static_cast<int>(status.type()));
    }
  }
  return seen;
}

// Reads the pipe while the command runs, as a program at its other end would.
class PipeReader {
 public:
  explicit PipeReader(const fs::path& fifo) : fd_(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
    if (fd_ < 0) Report("cannot open the pipe");
    thread_ = std::thread([this] { Drain(); });
  }
  ~PipeReader() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  PipeReader(const PipeReader&) = delete;
  PipeReader& operator=(const PipeReader&) = delete;

 private:
  void Drain() {
    char block[1 << 16];
    for (;;) {
      pollfd p{fd_, POLLIN, 0};
      ::poll(&p, 1, 5);
      while (::read(fd_, block, sizeof block) > 0) {
      }
      if (stop_) return;
    }
  }

  int fd_;
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};

// Puts `replacement` in place of descriptor `fd` for the life of the object.
class Redirected {
 public:
  Redirected(int fd, int replacement) : fd_(fd), saved_(::dup(fd)) {
    if (saved_ < 0 || replacement < 0 || ::dup2(replacement, fd) < 0) Report("cannot redirect a standard stream");
    ::close(replacement);
  }
  ~Redirected() {
    ::dup2(saved_, fd_);
    ::close(saved_);
  }
  Redirected(const Redirected&) = delete;
  Redirected& operator=(const Redirected&) = delete;

 private:
  int fd_;
  int saved_;
};

long long IdlePolls(std::string_view text) {
  long long total = 0;
  for (std::size_t at = text.find("idle:"); at != std::string_view::npos; at = text.find("idle:", at + 1)) {
    long long n = 0;
    for (std::size_t i = at + 5; i < text.size() && text[i] >= '0' && text[i] <= '9' && n <= kMaxIdlePolls; ++i) {
      n = n * 10 + (text[i] - '0');
    }
    total += n;
    if (total > kMaxIdlePolls) return total;
  }
  return total;
}

bool Printable(std::string_view text) {
  for (const char c : text) {
    if (c != '\n' && (c < ' ' || c >= 127)) return false;
  }
  return true;
}

// Stands in for the window: what it reads and checks before it opens.
int ReadSessionOnly(const vortana::app::Options& options, std::span<const std::string_view>, std::ostream& err) {
  std::string replayScript;
  vortana::activity::StartValues start;
  std::optional<vortana::desafios::SetDescription> set;
  return vortana::app::ReadWindowSession(options, replayScript, start, set, err);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find(std::string_view("\0\0", 2));
  const std::string_view argText = input.substr(0, split);
  const std::string_view script = split == std::string_view::npos ? std::string_view{} : input.substr(split + 2);
  if (IdlePolls(input) > kMaxIdlePolls) return -1;

  enum class Out { File, Full, Closed } standardOutput = Out::File;
  std::vector<std::string> words;
  for (std::size_t at = 0; at <= argText.size() && !argText.empty();) {
    const std::size_t end = std::min(argText.find('\0', at), argText.size());
    const std::string_view word = argText.substr(at, end - at);
    if (word == "@stdout-full") {
      standardOutput = Out::Full;
    } else if (word == "@stdout-closed") {
      standardOutput = Out::Closed;
    } else {
      words.emplace_back(word == "@long" ? kLongName : word == "@toolong" ? kTooLongName : std::string(word));
    }
    at = end + 1;
  }
  const std::vector<std::string_view> args(words.begin(), words.end());

  const Places& places = Scratch();
  SetUp(places.work, script);
  const Inside inside(places);
  for (std::size_t i = 0; i < args.size(); ++i) {
    // The fuzzer's own standard error is no place for a screen.
    if (args[i].find("stderr") != std::string_view::npos || args[i].find("fd/2") != std::string_view::npos) {
      return -1;
    }
    // A script is read from a file: a pipe or a device would wait for a writer that never comes.
    struct stat st {};
    if (i > 0 && (args[i - 1] == "--keys-file" || args[i - 1] == "--replay") && args[i] != "-" &&
        ::stat(std::string(args[i]).c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
      return -1;
    }
  }
  const std::map<std::string, std::string> before = Snapshot(places.work);

  int code = 0;
  std::ostringstream err;
  {
    PipeReader reader(places.work / "fifo");
    const int out = standardOutput == Out::File
                        ? ::open(places.standardOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)
                    : standardOutput == Out::Full ? ::open("/dev/full", O_WRONLY | O_CLOEXEC)
                                                  : ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    Redirected keys(STDIN_FILENO, ::open((places.work / "keys.txt").c_str(), O_RDONLY | O_CLOEXEC));
    Redirected output(STDOUT_FILENO, out);
    vortana::gfx::DescriptorOutput buffer(STDOUT_FILENO);
    std::ostream stream(&buffer);
    try {
      code = vortana::app::Main(args, stream, err, ReadSessionOnly);
    } catch (const std::exception& e) {
      Report(std::string("an exception out of the command: ") + e.what());
    }
  }

  const std::string message = err.str();
  std::string shown;
  for (const std::string& w : words) shown += " '" + w.substr(0, 80) + "'";
  const std::string what = "\ncommand:" + shown + "\nexit " + std::to_string(code) + ", standard error:\n" + message;
  Check(code == 0 || code == 1 || code == 2, "an exit code out of 0, 1, 2" + what);
  Check(Printable(message), "a raw control byte on standard error" + what);
  Check(message.empty() || message.back() == '\n', "standard error does not end a line" + what);
  long long lines = 0;
  for (const char c : message) lines += c == '\n';
  Check(lines <= 2, "more than two lines on standard error" + what);

  const std::map<std::string, std::string> after = Snapshot(places.work);
  // Our temporaries are named .vortana-tmp-PID-N; an output the user named so is not one.
  for (const auto& [name, contents] : after) {
    const bool named = std::find(words.begin(), words.end(), name) != words.end();
    Check(named || fs::path(name).filename().string().find(".vortana-") != 0, "a temporary file left: " + name + what);
  }
  if (code != 0 && message.find("written before the fault") == std::string::npos) {
    for (const auto& [name, contents] : before) {
      const auto now = after.find(name);
      Check(now != after.end() && now->second == contents, "a run that failed changed " + name + what);
    }
    Check(after.size() == before.size(), "a run that failed made a file" + what);
  }
  if (code == 2 && standardOutput == Out::File) {
    Check(ReadText(places.standardOutput).empty(), "a refused command line wrote to standard output" + what);
  }
  if (code == 0 && standardOutput == Out::File) {
    const std::string written = ReadText(places.standardOutput);
    if (written.find("{\"state\": \"") != std::string::npos) {
      Check(written.ends_with("}\n") && written.find("\"tones\": [") != std::string::npos,
            "a state report cut short" + what);
    }
  }
  return 0;
}
