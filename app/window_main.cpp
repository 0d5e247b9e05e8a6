// The window program: the same command line as `vortana`, with the desktop window. `vortana`
// starts it only when a window is to be opened, so that a headless run loads no window library.
#include <iostream>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "app/cli.hpp"
#include "gfx/graphics.hpp"
#include "gfx/sdl/sdl_platform.hpp"
#include "shell/program.hpp"
#include "shell/run_until_stopped.hpp"

namespace {

int RunWindow(const vortana::app::Options& options, std::span<const std::string_view>, std::ostream& err) {
  std::unique_ptr<vortana::gfx::Platform> platform;
  try {
    platform = vortana::gfx::CreateWindowPlatform({!options.windowed, options.speed, options.verbose});
  } catch (const vortana::gfx::NoDisplayError& e) {
    err << "vortana: " << e.what() << "\n";
    return 1;
  }
  vortana::gfx::Graphics g(*platform);
  if (options.seed) g.FixSeed(*options.seed);
  vortana::shell::Program program(g);
  vortana::shell::RunUntilStopped(program);  // or until the window is closed or Ctrl+C pressed
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  return vortana::app::Main(args, std::cout, std::cerr, RunWindow);
}
