// The window program: the same command line as `vortana`, with the desktop window. `vortana`
// starts it only when a window is to be opened, so that a headless run loads no window library.
#include <unistd.h>

#include <csignal>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/cli.hpp"
#include "gfx/graphics.hpp"
#include "gfx/headless/key_session.hpp"
#include "gfx/host/qr_encoder.hpp"
#include "gfx/host/session_file.hpp"
#include "gfx/sdl/sdl_platform.hpp"
#include "packaging/icon.hpp"
#include "desafios/session.hpp"
#include "shell/program_run.hpp"
#include "shell/run_until_stopped.hpp"

namespace {

int RunWindow(const vortana::app::Options& options, std::span<const std::string_view>, std::ostream& err) {
  namespace gfx = vortana::gfx;
  std::string replayScript;
  vortana::activity::StartValues start;
  std::optional<vortana::desafios::SetDescription> set;
  if (const int code = vortana::app::ReadWindowSession(options, replayScript, start, set, err); code != 0) return code;
  // The recording's target is opened before the window, so that a mistake shows at once, not
  // after the lesson.
  std::optional<gfx::SessionFile> recording;
  if (options.record) {
    try {
      recording.emplace(*options.record);
    } catch (const gfx::OutputFileError& e) {
      err << "vortana: " << e.what() << "\n";
      return 1;
    }
  }
  std::unique_ptr<gfx::Platform> window;
  try {
    gfx::WindowOptions shown{!options.windowed, options.speed, options.verbose, options.mute, {}};
    // The icon in the sizes the package installs for the menu, so that the desktop shows the same.
    for (const int size : {VORTANA_ICON_SIZES}) shown.icons.push_back({size, vortana::packaging::RenderIcon(size)});
    window = gfx::CreateWindowPlatform(shown);
  } catch (const gfx::NoDisplayError& e) {
    err << "vortana: " << e.what() << "\n";
    return 1;
  }
  // The keys reach the program through the replay (a recorded session played first) and the
  // recorder, when they are asked for, in that order.
  gfx::Platform* keys = window.get();
  std::optional<gfx::ReplayPlatform> replay;
  if (options.replay) keys = &replay.emplace(*keys, std::move(replayScript));
  std::optional<std::uint64_t> seed = options.seed;
  if (!seed && replay) seed = replay->Seed();
  if (options.record && !seed) seed = window->TimeOfDaySeed();  // the recording must know it
  // A set's tasks come from its own seed, else the session's (which a recording keeps).
  const std::optional<vortana::desafios::SetDescription> desafios =
      vortana::shell::SeededSet(std::move(set), seed, window->TimeOfDaySeed());
  std::optional<gfx::RecordingPlatform> recorder;
  if (options.record) {
    // The values and the set the session really starts with, so that its script needs no
    // --preset and no --desafios.
    const bool ownStart = start != vortana::activity::StartValues{};
    keys = &recorder.emplace(
        *keys, *seed, ownStart ? vortana::activity::PresetText(start) : std::string(),
        [&recording](std::string_view text) { recording->Append(text); },
        desafios ? vortana::desafios::SetText(*desafios) : std::string());
  }

  const auto opened = std::chrono::steady_clock::now();
  const auto msSinceOpened = [opened] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - opened).count();
  };
  vortana::shell::ProgramRun run(*keys, {.seed = seed,
                                         .start = start,
                                         .desafios = desafios,
                                         .qr = vortana::gfx::EncodeQr,
                                         .pupilName = [&options] { return options.aluno; },
                                         .clockMs = msSinceOpened});
  vortana::shell::RunUntilStopped(run.program);  // or until the window is closed or Ctrl+C pressed
  // A set left before its results is not lost: its progress text takes it up again where it
  // stands, the task in progress with its tries and hint too.
  if (run.program.exercise && run.program.exercise->phase != vortana::desafios::ExercisePhase::Result) {
    err << "vortana: to go on with this set where it was left: vortana --desafios '"
        << vortana::desafios::ProgressOf(*run.program.exercise) << "'\n";
  }
  if (recorder) {
    const gfx::SessionFile::Outcome outcome = recording->Finish(recorder->Script());
    if (!outcome.written) {
      err << "vortana: " << outcome.failure << "; "
          << (outcome.fallback.empty() ? "the session could not be saved anywhere"
                                       : "the session was saved to " + gfx::OutputName(outcome.fallback))
          << "\n";
      return 1;
    }
    if (*options.record != "-") err << "vortana: session recorded to " << gfx::OutputName(*options.record) << "\n";
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A recording's reader that goes away makes its writes fail, which the recording handles,
  // instead of ending the program.
  std::signal(SIGPIPE, SIG_IGN);
  vortana::gfx::HoldClosedStandardStreams();
  vortana::gfx::DescriptorOutput standardOutput(STDOUT_FILENO);
  std::ostream out(&standardOutput);
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  return vortana::app::Main(args, out, std::cerr, RunWindow);
}
