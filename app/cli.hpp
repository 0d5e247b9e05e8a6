// The command line of the program and its headless driver.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vortana::app {

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool windowed = false;
  bool verbose = false;  // the window tells what the sound driver says
  // The text of --keys, a view of the argument itself (arguments outlive the options).
  std::optional<std::string_view> keys;
  std::optional<std::string> keysFile;  // "-" for standard input
  std::optional<std::uint64_t> seed;
  std::optional<std::string> dump;
  std::optional<std::string> png;
  bool state = false;
  long long speed = 2000;  // keyboard polls per second, 0 for no limit
};

// Runs `args` as the program would: parse, then the window or the headless driver. A command
// line that cannot be understood gives exit code 2 and one line naming the fault; a headless run
// plays the key script of --keys or --keys-file as it reads it, then writes the dump, the PNG and
// the state as asked. The window runner is given the arguments too, to hand them on.
using WindowRunner = int (*)(const Options& options, std::span<const std::string_view> args, std::ostream& err);
int Main(std::span<const std::string_view> args, std::ostream& out, std::ostream& err, WindowRunner window);

}  // namespace vortana::app
