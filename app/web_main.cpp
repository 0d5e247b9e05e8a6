// The entry point of the web page: the settings come from the page address (?speed=N, ?seed=N,
// the start values ?A=3;13&B=1;12&cor=13), the program runs until it is finished, and the page is
// told so. At every poll the page also gets the screen in words when it changed, for a screen
// reader, and the panel's values when they changed, for its link to share.
#include <optional>
#include <string>
#include <tuple>
#include <variant>

#include "desafios/exercise.hpp"
#include "activity/start_values.hpp"
#include "report/spoken_screen.hpp"
#include "report/state_report.hpp"
#include "gfx/graphics.hpp"
#include "text/plain_text.hpp"
#include "gfx/web/pupil_name.hpp"
#include "gfx/web/web_platform.hpp"
#include "shell/program_run.hpp"

namespace {

// The words, and the task in large print (which changes only with them), when they changed.
void Speak(vortana::report::ScreenNarrator& narrator, std::string& printed, const vortana::shell::Program& program) {
  const auto words = narrator.Observe(program);
  if (!words) return;
  vortana::gfx::ShowWords(words->news, words->description);
  std::string large = vortana::report::LargePrintJson(program);
  if (large == printed) return;
  printed = std::move(large);
  vortana::gfx::ShowLargePrint(printed);
}

// Tells the page the panel's values when they have changed, so that its link to share always
// carries what the panel shows. `shown` is what it was told last.
void SharePanel(std::optional<vortana::activity::StartValues>& shown, const vortana::shell::Program& program) {
  // Before the first activity screen the panel is still to come, with the start values; a set
  // of exercises shows answers there, and keeps the start values for its next task.
  const bool before = vortana::shell::InfoOf(program.State).beforeActivity || program.desafios;
  const vortana::activity::StartValues now = before ? program.start : vortana::activity::PanelValues(program.activity);
  if (now == shown) return;
  shown = now;
  vortana::gfx::ShowPanelPreset(vortana::activity::PresetText(now));
}

// Where a set of exercises stands: its seed, the task's number and the phase.
using ExerciseMark = std::tuple<std::uint64_t, std::size_t, vortana::desafios::ExercisePhase>;

// Sends the page the exercise event whenever the set moves on to another task or phase, and the
// set's description when another set begins. `shown` is where it stood at the last event.
void ShareExercise(std::optional<ExerciseMark>& shown, const vortana::shell::Program& program) {
  if (!program.exercise) return;
  const vortana::desafios::ExerciseSession& s = *program.exercise;
  const ExerciseMark now{s.seed, s.number, s.phase};
  if (shown == now) return;
  if (!shown || std::get<0>(*shown) != s.seed) {
    // The set to share: the pupil's own order (vez=) stays behind, whoever opens the link draws one.
    vortana::desafios::SetDescription shared = s.set;
    shared.turn.reset();
    vortana::gfx::ShowExerciseSet(vortana::desafios::SetText(shared));
  }
  shown = now;
  vortana::gfx::SendExercise(vortana::report::ExerciseEventJson(program));
}

// Whether a progress text is one of `set`: the same parts but the tasks done, the task in
// progress and the pupil's own order, and its seed when the set names one.
bool SameSet(vortana::desafios::SetDescription progress, vortana::desafios::SetDescription set) {
  progress.done.clear();
  progress.open.reset();
  progress.turn.reset();
  set.turn.reset();
  if (!set.seed) progress.seed.reset();
  return progress == set;
}

// The set of exercises the address asks for (its tasks' seed: that of the set, else the page's,
// else the time of day, as the run puts it). A set that cannot be read runs no set at all (the pupil would get tasks
// the teacher did not give), and the page says why. A progress to take up again that cannot be
// read, or that is of another set than the address's, is left alone: the address's set runs
// from its first task, and the page says why.
std::optional<vortana::desafios::SetDescription> ExerciseSetOf(const vortana::gfx::WebSettings& settings) {
  using vortana::text::ShownOnTerminal;
  if (!settings.desafios) return std::nullopt;
  if (!settings.badSetPart.empty()) {
    vortana::gfx::ReportSetRefused(ShownOnTerminal(settings.badSetPart));
    return std::nullopt;
  }
  // A progress with no set parts beside it (a seed at most, the progress's own counts) names its
  // own set.
  bool named = false;
  for (std::string_view rest = settings.set; !rest.empty();) {
    const std::size_t blank = rest.find(' ');
    named = named || !rest.substr(0, blank).starts_with("seed=");
    rest = blank == std::string_view::npos ? std::string_view{} : rest.substr(blank + 1);
  }
  const auto read = vortana::desafios::ParseSet(settings.set);
  if (const auto* e = std::get_if<vortana::desafios::SetError>(&read)) {
    vortana::gfx::ReportSetRefused(ShownOnTerminal(e->part));
    return std::nullopt;
  }
  vortana::desafios::SetDescription set = std::get<vortana::desafios::SetDescription>(read);
  if (!settings.progress.empty()) {
    const auto progress = vortana::desafios::ParseSet(settings.progress);
    if (const auto* e = std::get_if<vortana::desafios::SetError>(&progress)) {
      vortana::gfx::ReportProgressRefused(ShownOnTerminal(e->part));
    } else if (const auto& p = std::get<vortana::desafios::SetDescription>(progress); named && !SameSet(p, set)) {
      vortana::gfx::ReportProgressRefused(ShownOnTerminal(vortana::desafios::SetText(p)));
    } else {
      set = p;
    }
  }
  return set;
}

}  // namespace

int main() {
  const vortana::gfx::WebSettings settings = vortana::gfx::ReadPageSettings();
  const std::unique_ptr<vortana::gfx::WebPlatform> platform = vortana::gfx::CreateWebPlatform(settings);
  const auto preset = vortana::activity::ParsePreset(settings.preset);
  vortana::activity::StartValues start;
  if (const auto* given = std::get_if<vortana::activity::StartValues>(&preset)) start = *given;
  // Else the usual values, and the page says why.
  // The part is shown escaped, as a terminal message shows it: a NUL or a right-to-left mark in the
  // address shows as \x00 or \xe2\x80\xae.
  if (const auto* e = std::get_if<vortana::activity::PresetError>(&preset)) {
    vortana::gfx::ReportPresetRefused(vortana::text::ShownOnTerminal(e->part));
  }
  // The QR encoder is a lambda, not EncodeQrOnPage's address: the program then reaches what waits
  // for the QR code library through the table with a type of its own, and the waits'
  // instrumentation (web/wait_scope.py) stays on the few functions that wait. Through the address,
  // every call through the table of that common type (std::function's own copies and destructors,
  // the key traps) could be one that waits, and would be instrumented with its callers.
  vortana::shell::ProgramRun run(*platform,
                                 {.seed = settings.seed,
                                  .start = start,
                                  .desafios = ExerciseSetOf(settings),
                                  .qr = [](std::string_view text) { return vortana::gfx::EncodeQrOnPage(text); },
                                  .pupilName = vortana::gfx::PupilNameOfPage,
                                  .clockMs = [] { return static_cast<long long>(vortana::gfx::PageMs()); }});
  vortana::shell::Program& program = run.program;
  program.curve.still = settings.lessMotion;  // the title's graphs do not turn
  if (settings.testHooks) {
    platform->ServeReport([&program] {
      return vortana::report::StateJsonBefore(program) + "[]" + vortana::report::StateJsonAfter(program);
    });
  }
  vortana::report::ScreenNarrator narrator;
  std::string printed = "{}";
  std::optional<vortana::activity::StartValues> shared;
  std::optional<ExerciseMark> exerciseShown;
  platform->WatchPolls([&narrator, &printed, &shared, &exerciseShown, &program] {
    Speak(narrator, printed, program);
    SharePanel(shared, program);
    ShareExercise(exerciseShown, program);
  });
  vortana::shell::RunProgram(program);
  Speak(narrator, printed, program);
  platform->ReportFinished(run.g.Screen());
  return 0;
}
