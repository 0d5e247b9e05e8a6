// The command line of the program and its headless driver.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <stdexcept>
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

// A command line that cannot be understood: exit code 2 with the usage.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

Options ParseCommandLine(std::span<const std::string_view> args);
std::string UsageText();

// Runs the whole program headless on `options.keys`, then writes the dump, the PNG and the
// state as asked. Returns the exit code; errors go to `err` as one line.
int RunHeadless(const Options& options, std::ostream& out, std::ostream& err);

// Runs `argv` as the program would: parse, then the window or the headless driver.
using WindowRunner = int (*)(const Options& options, std::ostream& err);
int Main(std::span<const std::string_view> args, std::ostream& out, std::ostream& err, WindowRunner window);

}  // namespace vortana::app
