// The command line: its options, the usage text, the headless driver and the state report.
#include "app/cli.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <set>
#include <stdexcept>
#include <variant>
#include <vector>

#include "desafios/result_code.hpp"
#include "report/spoken_screen.hpp"
#include "report/state_report.hpp"
#include "gfx/headless/headless_platform.hpp"
#include "gfx/headless/key_script.hpp"
#include "gfx/headless/key_session.hpp"
#include "gfx/host/clock_seed.hpp"
#include "gfx/host/image_io.hpp"
#include "gfx/host/output_file.hpp"
#include "gfx/host/qr_encoder.hpp"
#include "gfx/host/text_spool.hpp"
#include "text/plain_text.hpp"
#include "shell/program.hpp"
#include "shell/program_run.hpp"
#include "shell/run_until_stopped.hpp"

namespace vortana::app {
namespace {

// A command line that cannot be understood, a bad key script token included: exit code 2,
// one line naming the fault.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

template <typename T>
T WholeNumber(std::string_view option, std::string_view text, T low, T high) {
  const std::optional<T> value = text::ReadWholeNumber<T>(text);
  if (!value || *value < low || *value > high) {
    throw UsageError("option " + std::string(option) + " needs a whole number from " + std::to_string(low) + " to " +
                     std::to_string(high) + ", not '" + text::ShownOnTerminal(text) + "'");
  }
  return *value;
}

// The value of an option that names a file: any name but the empty one.
std::string FileName(std::string_view option, std::string_view text) {
  if (text.empty()) throw UsageError("option " + std::string(option) + " needs a file name, not an empty one");
  return std::string(text);
}

// How messages name the script file of --keys-file and --replay: as the place of a token
// ("lesson.txt:3:7", "standard input:1:5"), and on their own ("'lesson.txt'", "standard input").
std::string ScriptName(const std::string& path) { return path == "-" ? "standard input" : path; }
std::string QuotedScriptName(const std::string& path) {
  return path == "-" ? "standard input" : "'" + text::ShownOnTerminal(path) + "'";
}

// The tones' part of the state report, as they are played: a long script makes a long list,
// kept on the disk once it outgrows a buffer.
class ToneList {
 public:
  void Add(const gfx::RecordedTone& t) {
    spool_.Append((first_ ? "[" : ", [") + text::Digits(t.hz) + ", " + text::Digits(t.ticks) + "]");
    first_ = false;
  }
  void CopyTo(std::ostream& out) { spool_.CopyTo(out); }

 private:
  gfx::TextSpool spool_;
  bool first_ = true;
};

// A JSON string of the program's own words (UTF-8 passes as it is).
std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// What a pupil who cannot see the screen gets of a headless run, in order: the spoken line and
// the description whenever they change, poll by poll, and every tone as it is played.
class SpeechLog : public gfx::ForwardingPlatform {
 public:
  using ForwardingPlatform::ForwardingPlatform;
  void Watch(const shell::Program& p) { program_ = &p; }
  bool BeginPoll(const gfx::Framebuffer& screen, bool drew) override {
    Observe();
    return inner_.BeginPoll(screen, drew);
  }
  void PlayTone(double hz, double ticks) override {
    Tone({hz, ticks, 0, gfx::Timbre::Square});
    inner_.PlayTone(hz, ticks);
  }
  void PlayVoice(double hz, double ticks, double pan, gfx::Timbre timbre) override {
    Tone({hz, ticks, pan, timbre});
    inner_.PlayVoice(hz, ticks, pan, timbre);
  }
  void Observe() {
    if (program_ == nullptr) return;
    if (const auto words = narrator_.Observe(*program_)) {
      spool_.Append("{\"news\": " + JsonString(words->news) + ", \"description\": " + JsonString(words->description) +
                    "}\n");
    }
  }
  void CopyTo(std::ostream& out) { spool_.CopyTo(out); }

 private:
  void Tone(const gfx::Voice& v) {
    constexpr std::array<std::string_view, 3> kTimbres{"square", "sine", "pulse"};
    spool_.Append("{\"tone\": {\"hz\": " + text::Digits(v.hz) + ", \"ticks\": " + text::Digits(v.ticks) +
                  ", \"pan\": " + text::Digits(v.pan) + ", \"timbre\": \"" +
                  std::string(kTimbres[static_cast<std::size_t>(v.timbre)]) + "\"}}\n");
  }
  const shell::Program* program_ = nullptr;
  report::ScreenNarrator narrator_;
  gfx::TextSpool spool_;
};

void WriteStateJson(std::ostream& json, const shell::Program& p, ToneList& tones) {
  json << report::StateJsonBefore(p) << "[";
  tones.CopyTo(json);
  json << "]" << report::StateJsonAfter(p) << "\n";
}

// Sends what is left in `out` on its way; throws OutputFileError with the system's reason when
// standard output cannot take it (a full disk, a closed descriptor).
void FlushStandardOutput(std::ostream& out) {
  if (out.flush()) return;
  const auto* descriptor = dynamic_cast<const gfx::DescriptorOutput*>(out.rdbuf());
  const int error = descriptor != nullptr && descriptor->Error() != 0 ? descriptor->Error() : EIO;
  throw gfx::OutputFileError(std::string("cannot write to standard output: ") + std::strerror(error));
}

constexpr std::string_view kHelpHint = "run 'vortana --help' for the options";

// Called in a catch block: tells the user about the fault being handled and gives the exit code.
// A bad key script is a usage error (2); a file that cannot be read or written, 1. Any other
// exception goes on to the caller.
int ReportFileFault(std::ostream& err) {
  try {
    throw;
  } catch (const gfx::ScriptError& e) {
    err << "vortana: " << e.what() << "\n" << kHelpHint << "\n";
    return 2;
  } catch (const gfx::ScriptReadError& e) {
    err << "vortana: " << e.what() << "\n";
  } catch (const gfx::ImageWriteError& e) {
    err << "vortana: " << e.what() << "\n";
  } catch (const gfx::OutputFileError& e) {
    err << "vortana: " << e.what() << "\n";
  }
  return 1;
}

// The file of --keys-file ("-": standard input), open and read in blocks.
class ScriptFile {
 public:
  // Throws ScriptReadError when the file cannot be opened.
  explicit ScriptFile(const std::string& path)
      : fd_(path == "-" ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC)), owned_(path != "-") {
    if (fd_ < 0) {
      throw gfx::ScriptReadError("cannot open key script " + QuotedScriptName(path) + ": " + std::strerror(errno));
    }
    buffer_ = std::make_unique<gfx::FdBuf>(fd_, QuotedScriptName(path));
  }
  ~ScriptFile() {
    if (owned_) ::close(fd_);
  }
  ScriptFile(const ScriptFile&) = delete;
  ScriptFile& operator=(const ScriptFile&) = delete;

  std::streambuf& Stream() { return *buffer_; }

 private:
  int fd_;
  bool owned_;
  std::unique_ptr<gfx::FdBuf> buffer_;
};

// All of a key script file (or standard input), for a replay.
std::string ReadScriptText(const std::string& path) {
  ScriptFile file(path);
  std::streambuf& in = file.Stream();
  std::string text;
  for (int c = in.sbumpc(); c != std::char_traits<char>::eof(); c = in.sbumpc()) text += static_cast<char>(c);
  return text;
}

// Which runs an option is for: every run, only a headless one or only the window's.
enum class Mode { Any, Headless, Window };

// What follows an option on the command line: nothing, a value (the next argument, whatever it
// is), or a value that may be left out (the next argument, unless there is none or it starts
// with '-').
enum class Takes { Nothing, Value, OptionalValue };

// One option of the command line: one row of kOptions, which the parser and the help read.
struct OptionRow {
  std::string_view name;   // "--seed"
  std::string_view alias;  // another spelling ("-h"), or empty
  Mode mode;
  Takes takes;
  std::string_view synopsis;  // as the help lists it: "--seed N"
  std::string_view help;      // its lines in the help, joined by '\n'
  // Stores the option in the options; `value` is empty for an option that takes none (or left
  // its optional value out). Throws UsageError for a value it refuses.
  void (*store)(Options& o, std::string_view value);
};

// In the order the help lists them.
constexpr OptionRow kOptions[] = {
    {"--windowed", "", Mode::Window, Takes::Nothing, "--windowed", "open in a window instead of full screen",
     [](Options& o, std::string_view) { o.windowed = true; }},
    {"--speed", "", Mode::Window, Takes::Value, "--speed N",
     "keyboard polls per second at most (default 2000; 0: no limit)",
     [](Options& o, std::string_view v) { o.speed = WholeNumber<long long>("--speed", v, 0, 1000000000); }},
    {"--seed", "", Mode::Any, Takes::Value, "--seed N",
     "fixed seed for the random points (default: the script's\n"
     "seed:N, else the time of day)",
     [](Options& o, std::string_view v) { o.seed = WholeNumber<std::uint64_t>("--seed", v, 0, UINT64_MAX); }},
    {"--verbose", "", Mode::Window, Takes::Nothing, "--verbose",
     "let the sound and display libraries say what they say on\n"
     "standard error, such as why there is no sound (window)",
     [](Options& o, std::string_view) { o.verbose = true; }},
    {"--mudo", "", Mode::Window, Takes::Nothing, "--mudo", "no sound: keys and runs make no clicks (window)",
     [](Options& o, std::string_view) { o.mute = true; }},
    {"--preset", "", Mode::Any, Takes::Value, "--preset \"VALUES\"",
     "the values every fresh activity screen starts with, as in\n"
     "\"A=3;13 B=1;12 cor=13\" (each part optional; A from 0 to 26,\n"
     "B from 0 to 18, cor from 1 to 15)",
     [](Options& o, std::string_view v) {
       const auto preset = activity::ParsePreset(v);
       if (const auto* e = std::get_if<activity::PresetError>(&preset))
         throw UsageError("option --preset: " + e->Message());
       o.preset = std::get<activity::StartValues>(preset);
     }},
    {"--desafios", "", Mode::Any, Takes::OptionalValue, "--desafios [\"SET\"]",
     "exercises instead of the activity: after the title, a set of\n"
     "tasks to answer with the same keys, checked at once, a hint\n"
     "after a wrong answer, and a score; SET is optional, as in\n"
     "\"n=8 tipos=monte,conte seed=42 nota=70\" (n from 1 to 20,\n"
     "default 6; tipos from monte, descubra, pertence, conte and\n"
     "escolha, default all; seed: the tasks, default that of\n"
     "--seed; nota: a pass mark in percent, for reports; vale:\n"
     "what a right answer after a hint is worth, meio (default),\n"
     "inteiro or nada; feito= the records of a progress text and\n"
     "aberta= its task in progress, to take a set up again where\n"
     "it was left)",
     [](Options& o, std::string_view v) {
       const auto set = desafios::ParseSet(v);
       if (const auto* e = std::get_if<desafios::SetError>(&set))
         throw UsageError("option --desafios: " + e->Message());
       o.desafios = std::get<desafios::SetDescription>(set);
     }},
    {"--aluno", "", Mode::Any, Takes::Value, "--aluno NAME",
     "the pupil's first name or number, carried by the code to scan\n"
     "on a set's results screen (at most 24 characters: letters,\n"
     "accented ones too, digits, blanks and signs)",
     [](Options& o, std::string_view v) {
       if (const auto fault = desafios::CheckName(v)) {
         throw UsageError(
             std::string("option --aluno needs at most 24 characters of letters, digits, blanks and signs") +
             (*fault == desafios::NameFault::TooLong
                  ? ", not " +
                        std::to_string(
                            std::count_if(v.begin(), v.end(),
                                          [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; })) +
                        " characters"
                  : ", not '" + text::ShownOnTerminal(v) + "'"));
       }
       o.aluno = std::string(v);
     }},
    {"--record", "", Mode::Window, Takes::Value, "--record FILE",
     "write the window's session to FILE as a key script (seed:N,\n"
     "preset:PARTS unless it started on the usual values,\n"
     "desafios:PARTS for a set of exercises, then idle:K KEY for\n"
     "each key) that --keys-file plays to the same end",
     [](Options& o, std::string_view v) { o.record = FileName("--record", v); }},
    {"--replay", "", Mode::Window, Takes::Value, "--replay FILE",
     "play a recorded session in the window, at the pace --speed\n"
     "gives; any key stops it and the program is yours",
     [](Options& o, std::string_view v) { o.replay = FileName("--replay", v); }},
    {"--headless", "", Mode::Any, Takes::Nothing, "--headless", "no window and no sound; run the key script, then stop",
     [](Options& o, std::string_view) { o.headless = true; }},
    {"--keys", "", Mode::Headless, Takes::Value, "--keys \"TOKENS\"",
     "the key script, tokens separated by blanks: enter esc space\n"
     "up down left right f1 .. f10, any single printable ASCII\n"
     "character, idle:N (the next N keyboard polls find nothing, N\n"
     "up to 1000000000000), and at the start only seed:N (the\n"
     "seed), preset:PARTS (the start values: a preset's parts\n"
     "joined by commas, as in preset:A=3;13,B=1;12,cor=13) and\n"
     "desafios:PARTS (a set of exercises: a set's parts joined by\n"
     "slashes, as in desafios:n=8/tipos=monte,conte/seed=42);\n"
     "recordings also name tab backtab backspace home end pageup\n"
     "pagedown insert delete",
     [](Options& o, std::string_view v) { o.keys = v; }},
    {"--keys-file", "", Mode::Headless, Takes::Value, "--keys-file FILE",
     "read the key script from FILE as it plays (-: standard input)",
     [](Options& o, std::string_view v) { o.keysFile = FileName("--keys-file", v); }},
    {"--dump", "", Mode::Headless, Takes::Value, "--dump FILE",
     "after a headless run, write the screen as a binary PGM of\n"
     "colour indexes (P5, 640 350, maxval 15)",
     [](Options& o, std::string_view v) { o.dump = FileName("--dump", v); }},
    {"--png", "", Mode::Headless, Takes::Value, "--png FILE",
     "after a headless run, write the screen as a 16-colour PNG\n"
     "(FILE '-': standard output)",
     [](Options& o, std::string_view v) { o.png = FileName("--png", v); }},
    {"--state", "", Mode::Headless, Takes::Nothing, "--state", "after a headless run, print the program state as JSON",
     [](Options& o, std::string_view) { o.state = true; }},
    {"--speech", "", Mode::Headless, Takes::Nothing, "--speech",
     "after a headless run, print what a screen reader and an ear\n"
     "got, one JSON object a line: the spoken line and the picture's\n"
     "description at each change, each tone with its pitch (hz),\n"
     "length (ticks), place (pan, -1 left to 1 right) and timbre",
     [](Options& o, std::string_view) { o.speech = true; }},
    {"--help", "-h", Mode::Any, Takes::Nothing, "-h, --help", "show this text",
     [](Options& o, std::string_view) { o.help = true; }},
    {"--version", "", Mode::Any, Takes::Nothing, "--version", "show the version",
     [](Options& o, std::string_view) { o.version = true; }},
};

// The help's list of options, from kOptions: the synopsis, then the help's lines in a column.
std::string OptionsHelp() {
  constexpr std::size_t kColumn = 18;  // where the help text starts, after two blanks
  std::string text;
  for (const OptionRow& row : kOptions) {
    std::string_view synopsis = row.synopsis;
    for (std::string_view rest = row.help; !rest.empty();) {
      const std::size_t cut = rest.find('\n');
      const std::string_view line = rest.substr(0, cut);
      rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
      std::string lead = "  " + std::string(synopsis);
      lead.resize(std::max(lead.size() + 1, kColumn + 2), ' ');
      text += lead + std::string(line) + "\n";
      synopsis = {};
    }
  }
  return text;
}

std::string UsageText() {
  return R"(usage: vortana [--windowed] [--speed N] [--seed N] [--verbose] [--mudo]
               [--preset "VALUES"] [--desafios ["SET"]] [--aluno NAME] [--record FILE]
               [--replay FILE]
       vortana --headless [--keys "TOKENS" | --keys-file FILE] [--seed N]
               [--preset "VALUES"] [--desafios ["SET"]] [--aluno NAME] [--dump FILE]
               [--png FILE] [--state | --speech]
       vortana --help | --version

Vortana shows the Cartesian product AxB of two open intervals of whole numbers.
On the activity screen the arrow keys set A1 and A2 (0 to 26), B1 and B2 (0 to 18)
and the colour of the points (1 to 15).

Options:
)" + OptionsHelp() +
         R"(
Keys:
  ENTER             start (title screen), continue (exit screen), end a run
  ESC               quit (title screen), exit screen (activity), quit (exit screen)
  left / right      choose the field: A1, A2, B1, B2 or the colour
  up / down         change the chosen end point or colour
  SPACE             start a run: points of AxB rain into the plane until ENTER
  F11, Alt+Enter    toggle full screen (window)
  F12               save a screenshot (window)
  W / A / S / D     the ear: step over the plane's points, each one a tone
  F                 the ear: say the cursor's point and whether it is in AxB
  V                 the ear: play AxB row by row, the lowest first

The ear's tones: pitch follows y, left to right follows x; a square wave inside
AxB, a pure tone outside, a thin pulse on its border.

F12 saves a 640x480 PNG, vortana-YYYYMMDD-HHMMSS.png, in the Pictures folder
($XDG_PICTURES_DIR, else that of user-dirs.dirs, else ~/Pictures), else in the
current folder, and names it on standard error.
)";
}

const OptionRow* FindOption(std::string_view arg) {
  for (const OptionRow& row : kOptions) {
    if (arg == row.name || (!row.alias.empty() && arg == row.alias)) return &row;
  }
  return nullptr;
}

// Whether two output paths name one file: the same text, or one existing file under two names.
bool SameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  struct stat first {};
  struct stat second {};
  return a != "-" && b != "-" && ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

Options ParseCommandLine(std::span<const std::string_view> args) {
  Options o;
  std::set<std::string_view> seen;
  // The first option of each mode, to name in the message when the other mode is asked for.
  std::string_view firstHeadlessOnly;
  std::string_view firstWindowOnly;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const OptionRow* row = FindOption(arg);
    if (row == nullptr) throw UsageError("unknown option '" + text::ShownOnTerminal(arg) + "'");
    if (!seen.insert(row->name).second) throw UsageError("option " + std::string(row->name) + " given twice");
    std::string_view value;
    if (row->takes == Takes::Value) {
      if (i + 1 >= args.size()) throw UsageError("option " + std::string(arg) + " needs a value");
      value = args[++i];
    } else if (row->takes == Takes::OptionalValue && i + 1 < args.size() && !args[i + 1].starts_with('-')) {
      value = args[++i];
    }
    row->store(o, value);
    std::string_view& first = row->mode == Mode::Headless ? firstHeadlessOnly : firstWindowOnly;
    if (row->mode != Mode::Any && first.empty()) first = arg;
  }
  if (o.help || o.version) return o;
  if (!o.headless && !firstHeadlessOnly.empty()) throw UsageError(std::string(firstHeadlessOnly) + " needs --headless");
  if (o.headless && !firstWindowOnly.empty()) {
    throw UsageError(std::string(firstWindowOnly) + " has no effect with --headless");
  }
  if (o.keys && o.keysFile) throw UsageError("--keys and --keys-file exclude each other");
  if (o.state && o.speech) throw UsageError("--state and --speech both print on standard output; give one");
  if (o.dump && o.png && SameFile(*o.dump, *o.png)) {
    throw UsageError("--dump and --png name the same file '" + *o.dump + "'; give each its own");
  }
  if (o.keys) {
    // Report a bad token before anything runs; the text is read again as it plays.
    try {
      gfx::TextBuf text(*o.keys);
      gfx::KeyScriptReader reader(text, "--keys");
      StartValuesOf(o, reader);
      SetOf(o, reader);
      while (reader.Next()) {
      }
    } catch (const gfx::ScriptError& e) {
      throw UsageError(e.what());
    }
  }
  return o;
}

// Runs the whole program headless on the key script of --keys or --keys-file, read as it is
// played, then writes the dump, the PNG and the state as asked: every output is checked and
// prepared first, then what is written in place (standard output, a device, a pipe), then the
// files are put in place, so that a run that fails changes no file. Returns the exit code; errors
// go to `err`, at most two lines: the fault and what was written before it.
int RunHeadless(const Options& options, std::ostream& out, std::ostream& err) {
  gfx::OutputBatch outputs;
  try {
    gfx::TextBuf text(options.keys.value_or(""));
    std::optional<ScriptFile> file;
    if (options.keysFile) file.emplace(*options.keysFile);
    gfx::KeyScriptReader reader(file ? file->Stream() : text,
                                options.keysFile ? ScriptName(*options.keysFile) : "--keys");
    const activity::StartValues start = StartValuesOf(options, reader);
    gfx::HeadlessPlatform platform(reader, gfx::ClockSeed());
    ToneList tones;
    platform.RecordTones(false);
    if (options.state) platform.SendTones([&tones](const gfx::RecordedTone& t) { tones.Add(t); });
    SpeechLog speech(platform);
    shell::ProgramRun run(options.speech ? static_cast<gfx::Platform&>(speech) : platform,
                          {.seed = options.seed ? options.seed : reader.Seed(),
                           .start = start,
                           .desafios = SetOf(options, reader),
                           .qr = gfx::EncodeQr,
                           .pupilName = [&options] { return options.aluno; }});
    speech.Watch(run.program);
    const gfx::Graphics& g = run.g;
    shell::RunUntilStopped(run.program);  // or until the script is used up: it stops where it is
    // The rest of a file is read too, so that a bad token refuses it as it refuses --keys.
    if (file) {
      while (reader.Next()) {
      }
    }
    if (options.dump) outputs.Add(*options.dump, gfx::PgmBytes(g.Screen()));
    if (options.png) outputs.Add(*options.png, gfx::PngBytes(g.Screen()));
    outputs.WriteStreams();
    if (options.speech) {
      speech.Observe();  // the end, after the last poll
      speech.CopyTo(out);
      FlushStandardOutput(out);
      outputs.NoteWritten(gfx::OutputName("-"));
    }
    if (options.state) {
      WriteStateJson(out, run.program, tones);
      FlushStandardOutput(out);
      outputs.NoteWritten(gfx::OutputName("-"));
    }
    outputs.ReplaceFiles();
    if (!options.dump && !options.png && !options.state && !options.speech) {
      err << "vortana: the headless run showed nothing; --dump, --png, --state or --speech show its end\n";
    }
    return 0;
  } catch (...) {
    const int code = ReportFileFault(err);
    if (!outputs.Written().empty()) {
      err << "vortana: written before the fault:";
      for (const std::string& name : outputs.Written()) err << " " << name;
      err << "\n";
    }
    return code;
  }
}

}  // namespace

int Main(std::span<const std::string_view> args, std::ostream& out, std::ostream& err, WindowRunner window) {
  Options options;
  try {
    options = ParseCommandLine(args);
  } catch (const UsageError& e) {
    err << "vortana: " << e.what() << "\n" << kHelpHint << "\n";
    return 2;
  }
  if (options.help || options.version) {
    try {
      if (options.help) {
        out << UsageText();
      } else {
        out << "vortana " << VORTANA_VERSION << "\n";
      }
      FlushStandardOutput(out);
    } catch (const gfx::OutputFileError& e) {
      err << "vortana: " << e.what() << "\n";
      return 1;
    }
    return 0;
  }
  if (options.headless) return RunHeadless(options, out, err);
  if (window == nullptr) {
    err << "vortana: this build has no window; use --headless\n";
    return 1;
  }
  return window(options, args, err);
}

activity::StartValues StartValuesOf(const Options& options, const gfx::KeyScriptReader& script) {
  std::optional<activity::StartValues> scripts;
  if (script.Preset()) {
    const auto preset = activity::ParsePreset(*script.Preset());
    if (const auto* e = std::get_if<activity::PresetError>(&preset)) script.FailPreset(e->Message());
    scripts = std::get<activity::StartValues>(preset);
  }
  return options.preset.value_or(scripts.value_or(activity::StartValues{}));
}

std::optional<desafios::SetDescription> SetOf(const Options& options, const gfx::KeyScriptReader& script) {
  std::optional<desafios::SetDescription> scripts;
  if (script.Set()) {
    const auto set = desafios::ParseSet(*script.Set());
    if (const auto* e = std::get_if<desafios::SetError>(&set)) script.FailSet(e->Message());
    scripts = std::get<desafios::SetDescription>(set);
  }
  return options.desafios ? options.desafios : scripts;
}

int ReadWindowSession(const Options& options, std::string& replayScript, activity::StartValues& start,
                      std::optional<desafios::SetDescription>& set, std::ostream& err) {
  try {
    start = options.preset.value_or(activity::StartValues{});
    set = options.desafios;
    if (options.replay) {
      replayScript = ReadScriptText(*options.replay);
      gfx::TextBuf text(replayScript);
      gfx::KeyScriptReader reader(text, ScriptName(*options.replay));
      start = StartValuesOf(options, reader);
      set = SetOf(options, reader);
      gfx::CheckKeyScript(replayScript, ScriptName(*options.replay));
    }
  } catch (...) {
    return ReportFileFault(err);
  }
  return 0;
}

}  // namespace vortana::app
