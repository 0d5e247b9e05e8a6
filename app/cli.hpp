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
  bool headless = false;
  bool windowed = false;
  bool verbose = false;  // the window tells what the sound driver says
  std::string keys;
  bool keysGiven = false;
  std::optional<std::uint64_t> seed;
  std::optional<std::string> dump;
  std::optional<std::string> png;
  bool state = false;
  long long speed = 2000;  // keyboard polls per second, 0 for no limit
};

// Runs `args` as the program would: parse, then the window or the headless driver. A command
// line that cannot be understood gives exit code 2 and the usage; a headless run writes the
// dump, the PNG and the state as asked.
using WindowRunner = int (*)(const Options& options, std::ostream& err);
int Main(std::span<const std::string_view> args, std::ostream& out, std::ostream& err, WindowRunner window);

}  // namespace vortana::app
