// The desktop program: the command line, then the window (when built with one) or the headless driver.
#include <iostream>
#include <string_view>
#include <vector>

#include "app/cli.hpp"
#include "gfx/graphics.hpp"
#include "shell/program.hpp"
#include "shell/run_until_stopped.hpp"

#ifdef VORTANA_HAVE_WINDOW
#include "gfx/sdl/sdl_platform.hpp"

namespace {

int RunWindow(const vortana::app::Options& options, std::ostream& err) {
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
#endif

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
#ifdef VORTANA_HAVE_WINDOW
  return vortana::app::Main(args, std::cout, std::cerr, RunWindow);
#else
  return vortana::app::Main(args, std::cout, std::cerr, nullptr);
#endif
}
