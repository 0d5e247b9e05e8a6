// The command line of the program and its headless driver.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "desafios/exercise.hpp"
#include "activity/start_values.hpp"
#include "gfx/headless/key_script.hpp"

namespace vortana::app {

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool windowed = false;
  bool verbose = false;  // the window tells what the sound driver says
  bool mute = false;     // the window plays no sound
  // The text of --keys, a view of the argument itself (arguments outlive the options).
  std::optional<std::string_view> keys;
  std::optional<std::string> keysFile;  // "-" for standard input
  std::optional<std::uint64_t> seed;
  std::optional<std::string> dump;
  std::optional<std::string> png;
  bool state = false;
  bool speech = false;                               // what a screen reader and an ear get, as JSON lines
  long long speed = 2000;                            // keyboard polls per second, 0 for no limit
  std::optional<activity::StartValues> preset;       // what every fresh activity screen starts with
  std::optional<desafios::SetDescription> desafios;  // a set of exercises instead of the activity
  std::string aluno;                                 // the pupil's name, in the result code of a finished set
  std::optional<std::string> record;                 // the window's session is written here as a key script
  std::optional<std::string> replay;                 // a recorded session the window plays first
};

// Runs `args` as the program would: parse, then the window or the headless driver. A command
// line that cannot be understood gives exit code 2, a line naming the fault and one pointing to
// --help; a headless run
// plays the key script of --keys or --keys-file as it reads it, then writes the dump, the PNG and
// the state as asked. The window runner is given the arguments too, to hand them on.
using WindowRunner = int (*)(const Options& options, std::span<const std::string_view> args, std::ostream& err);
int Main(std::span<const std::string_view> args, std::ostream& out, std::ostream& err, WindowRunner window);

// The values every fresh activity screen of a run starts with: those of --preset, else those of
// the script's preset:PARTS, else the usual ones. A script's preset that cannot be read throws
// gfx::ScriptError naming the token, with or without --preset.
activity::StartValues StartValuesOf(const Options& options, const gfx::KeyScriptReader& script);

// The set of exercises of a run: that of --desafios, else that of the script's desafios:PARTS,
// else none (the activity). A script's set that cannot be read throws gfx::ScriptError naming
// the token, with or without --desafios.
std::optional<desafios::SetDescription> SetOf(const Options& options, const gfx::KeyScriptReader& script);

// What the window reads and checks before it opens, so that a mistake shows at once and not
// after the lesson: the whole script of --replay, into `replayScript`, the start values of the
// session, into `start` (see StartValuesOf), and its set of exercises, into `set` (see SetOf).
// (The window opens the target of --record itself.) Returns 0, or the exit code after one line
// on `err`.
int ReadWindowSession(const Options& options, std::string& replayScript, activity::StartValues& start,
                      std::optional<desafios::SetDescription>& set, std::ostream& err);

}  // namespace vortana::app
