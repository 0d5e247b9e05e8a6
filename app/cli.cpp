// The command line: its options, the usage text, the headless driver and the state report.
#include "app/cli.hpp"

#include <charconv>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "gfx/headless/headless_platform.hpp"
#include "gfx/host/clock_seed.hpp"
#include "gfx/host/image_io.hpp"
#include "shell/program.hpp"
#include "shell/run_until_stopped.hpp"

namespace vortana::app {
namespace {

// A command line that cannot be understood, a bad key script token included: exit code 2
// with the usage.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

template <typename T>
T WholeNumber(std::string_view option, std::string_view text, T low, T high) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
    throw UsageError("option " + std::string(option) + " needs a whole number from " + std::to_string(low) +
                     " to " + std::to_string(high) + ", not '" + std::string(text) + "'");
  }
  return value;
}

// Shortest text that reads back as the same number.
template <typename T>
std::string Number(T value) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, ec == std::errc{} ? end : buffer);
}

// The number the state report gives each panel field: its place in the panel's six boxes,
// counted from 1 (the relation box, 5, is never selected).
int FieldNumber(activity::Field f) {
  switch (f) {
    case activity::Field::A1: return 1;
    case activity::Field::A2: return 2;
    case activity::Field::B1: return 3;
    case activity::Field::B2: return 4;
    case activity::Field::Colour: return 6;
  }
  return 0;
}

std::string StateJson(const shell::Program& p, const gfx::HeadlessPlatform& platform) {
  const activity::ActivityState& a = p.activity;
  std::ostringstream json;
  json << "{\"state\": \"" << shell::NameOf(p.State) << "\"";
  // Flags are reported as 0 and 1.
  const std::pair<const char*, int> fields[] = {
      {"A1", a.A1}, {"A2", a.A2}, {"B1", a.B1}, {"B2", a.B2}, {"SelectedField", FieldNumber(a.SelectedField)},
      {"ColorChoice", a.ColorChoice}, {"PointColor", a.PointColor}, {"ChooserY", a.ChooserY},
      {"DefinitionFailed", a.DefinitionFailed ? 1 : 0}};
  for (const auto& [name, value] : fields) json << ", \"" << name << "\": " << Number(value);
  json << ", \"KeyCode\": " << p.keys.KeyCode << ", \"ColorMap\": [";
  for (std::size_t i = 0; i < p.colours.ColorMap.size(); ++i) json << (i ? ", " : "") << Number(p.colours.ColorMap[i]);
  json << "], \"polls\": " << p.g.Polls() << ", \"tones\": [";
  bool first = true;
  for (const gfx::RecordedTone& t : platform.Tones()) {
    json << (first ? "" : ", ") << "[" << Number(t.hz) << ", " << Number(t.ticks) << "]";
    first = false;
  }
  json << "]}";
  return json.str();
}

std::string UsageText() {
  return R"(usage: vortana [--windowed] [--speed N] [--seed N] [--verbose]
       vortana --headless --keys "TOKENS" [--seed N] [--dump FILE] [--png FILE] [--state]

Vortana shows the Cartesian product AxB of two open intervals of whole numbers.

Options:
  --windowed        open in a window instead of full screen
  --speed N         keyboard polls per second at most (default 2000; 0: no limit)
  --seed N          fixed seed for the random points (default: the time of day)
  --verbose         let the sound driver say why there is no sound (window)
  --headless        no window and no sound; run the key script, then stop
  --keys "TOKENS"   the key script, tokens separated by blanks: enter esc space
                    up down left right f1 .. f10, any single printable character,
                    and idle:N (the next N keyboard polls find nothing)
  --dump FILE       after a headless run, write the screen as a binary PGM of
                    colour indexes (P5, 640 350, maxval 15)
  --png FILE        after a headless run, write the screen as a 16-colour PNG
                    (FILE '-': standard output)
  --state           after a headless run, print the program state as JSON
  --help            show this text

Keys:
  ENTER             start (title screen), continue (exit screen), end a run
  ESC               quit (title screen), exit screen (activity), quit (exit screen)
  left / right      choose the field: A1, A2, B1, B2 or the colour
  up / down         change the chosen end point or colour
  SPACE             start a run: points of AxB rain into the plane until ENTER
  F11, Alt+Enter    toggle full screen (window)
  F12               save a screenshot (window)
)";
}

Options ParseCommandLine(std::span<const std::string_view> args) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    auto value = [&]() -> std::string_view {
      if (i + 1 >= args.size()) throw UsageError("option " + std::string(arg) + " needs a value");
      return args[++i];
    };
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--windowed") {
      o.windowed = true;
    } else if (arg == "--verbose") {
      o.verbose = true;
    } else if (arg == "--keys") {
      o.keys = std::string(value());
      o.keysGiven = true;
    } else if (arg == "--seed") {
      o.seed = WholeNumber<std::uint64_t>(arg, value(), 0, UINT64_MAX);
    } else if (arg == "--speed") {
      o.speed = WholeNumber<long long>(arg, value(), 0, 1000000000);
    } else if (arg == "--dump") {
      o.dump = std::string(value());
    } else if (arg == "--png") {
      o.png = std::string(value());
    } else if (arg == "--state") {
      o.state = true;
    } else {
      throw UsageError("unknown option '" + std::string(arg) + "'");
    }
  }
  if (!o.headless && (o.keysGiven || o.dump || o.png || o.state)) {
    throw UsageError("--keys, --dump, --png and --state need --headless");
  }
  if (o.headless && o.windowed) throw UsageError("--windowed and --headless exclude each other");
  if (o.headless) {
    try {
      gfx::ParseKeyScript(o.keys);  // report a bad token before anything runs
    } catch (const gfx::ScriptError& e) {
      throw UsageError(e.what());
    }
  }
  return o;
}

// Runs the whole program headless on `options.keys`, then writes the dump, the PNG and the
// state as asked. Returns the exit code; errors go to `err` as one line.
int RunHeadless(const Options& options, std::ostream& out, std::ostream& err) {
  gfx::HeadlessPlatform platform(gfx::ParseKeyScript(options.keys), gfx::ClockSeed());
  gfx::Graphics g(platform);
  if (options.seed) g.FixSeed(*options.seed);
  shell::Program program(g);
  shell::RunUntilStopped(program);  // or until the script is used up: it stops where it is
  try {
    if (options.dump) gfx::WritePgm(*options.dump, g.Screen());
    if (options.png) gfx::WritePng(*options.png, g.Screen());
  } catch (const gfx::ImageWriteError& e) {
    err << "vortana: " << e.what() << "\n";
    return 1;
  }
  if (options.state) out << StateJson(program, platform) << "\n";
  return 0;
}

}  // namespace

int Main(std::span<const std::string_view> args, std::ostream& out, std::ostream& err, WindowRunner window) {
  Options options;
  try {
    options = ParseCommandLine(args);
  } catch (const UsageError& e) {
    err << "vortana: " << e.what() << "\n" << UsageText();
    return 2;
  }
  if (options.help) {
    out << UsageText();
    return 0;
  }
  if (options.headless) return RunHeadless(options, out, err);
  if (window == nullptr) {
    err << "vortana: this build has no window; use --headless\n";
    return 1;
  }
  return window(options, err);
}

}  // namespace vortana::app
