// The `vortana` command: the command line and the headless driver. A window is opened by the
// window program, which this command becomes (exec) with the same arguments, so that only a
// window loads the window libraries.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/cli.hpp"
#include "gfx/host/output_file.hpp"

namespace {

#ifdef VORTANA_WINDOW_PROGRAM
// The window program: beside this program in a build tree, else where the package installs it,
// relative to this program's folder. Empty when neither is there.
std::filesystem::path FindWindowProgram() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const std::filesystem::path folder = self.parent_path();
  for (const std::filesystem::path& candidate :
       {folder / std::filesystem::path(VORTANA_WINDOW_PROGRAM).filename(), folder / VORTANA_WINDOW_PROGRAM}) {
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.lexically_normal();
  }
  return {};
}

int StartWindow(const vortana::app::Options&, std::span<const std::string_view> args, std::ostream& err) {
  const std::filesystem::path program = FindWindowProgram();
  if (program.empty()) {
    err << "vortana: the window program " << std::filesystem::path(VORTANA_WINDOW_PROGRAM).filename().string()
        << " is not installed beside this one; use --headless\n";
    return 1;
  }
  std::vector<std::string> words{program.string()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::cout.flush();
  ::execv(argv[0], argv.data());
  err << "vortana: cannot start the window program " << program.string() << ": " << std::strerror(errno) << "\n";
  return 1;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  vortana::gfx::HoldClosedStandardStreams();
  vortana::gfx::DescriptorOutput standardOutput(STDOUT_FILENO);
  std::ostream out(&standardOutput);
  const std::vector<std::string_view> args(argv + 1, argv + argc);
#ifdef VORTANA_WINDOW_PROGRAM
  return vortana::app::Main(args, out, std::cerr, StartWindow);
#else
  return vortana::app::Main(args, out, std::cerr, nullptr);
#endif
}
