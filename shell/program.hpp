// The program context: everything the program keeps for a whole run, in one place, so that a
// test can build a fresh program; and the flow of its screens.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "desafios/exercise.hpp"
#include "activity/start_values.hpp"
#include "activity/state.hpp"
#include "gfx/graphics.hpp"
#include "gfx/keys.hpp"
#include "gfx/qr_code.hpp"
#include "hearing/plane_sound.hpp"
#include "lettering/lettering.hpp"
#include "desafios/session.hpp"
#include "titlecurve/animation.hpp"

namespace vortana::shell {

enum class ScreenState {
  StartUp,
  Title,
  ActivitySetUp,
  ActivityPolling,
  ActivityRun,
  ExitPrompt,
  Finished,
  // A set of exercises, when one is asked for, instead of the activity.
  ExerciseScreen,
  ExerciseAnswer,
  ExerciseRun,
  ExerciseVerdict,
  ExerciseResults,
};

// What the program knows of each screen state, in the order of the enum.
struct ScreenInfo {
  ScreenState state;
  std::string_view name;  // as the state report names it
  // Shown before the first activity screen, whose panel then still holds the start values.
  bool beforeActivity;
};
inline constexpr std::array<ScreenInfo, 12> kScreens{{
    {ScreenState::StartUp, "StartUp", true},
    {ScreenState::Title, "Title", true},
    {ScreenState::ActivitySetUp, "ActivitySetUp", false},
    {ScreenState::ActivityPolling, "ActivityPolling", false},
    {ScreenState::ActivityRun, "ActivityRun", false},
    {ScreenState::ExitPrompt, "ExitPrompt", false},
    {ScreenState::Finished, "Finished", false},
    {ScreenState::ExerciseScreen, "ExerciseScreen", false},
    {ScreenState::ExerciseAnswer, "ExerciseAnswer", false},
    {ScreenState::ExerciseRun, "ExerciseRun", false},
    {ScreenState::ExerciseVerdict, "ExerciseVerdict", false},
    {ScreenState::ExerciseResults, "ExerciseResults", false},
}};
constexpr const ScreenInfo& InfoOf(ScreenState s) { return kScreens[static_cast<std::size_t>(s)]; }
constexpr std::string_view NameOf(ScreenState s) { return InfoOf(s).name; }

// The flow of the screens: from each state, the key that ends its wait and the state that
// follows, or no key for a state that waits for none. ActivitySetUp stands for the activity,
// which a set of exercises replaces when one is asked for. The screens of a set lead on by
// what the pupil answered (ExerciseScreen to the answer, the verdict or the results, a yes or
// no or a count to the verdict): these rows are the keys that end their waits. On a task whose
// answer is set on the panel, SPACE only shows the rain over it and ENTER there goes back to
// the task with nothing judged; ENTER on the task checks the answer. ENTER on the exit screen
// comes back to the set where it stood, the results too; only ENTER on the results starts a
// new set.
struct Transition {
  ScreenState from;
  std::optional<gfx::Key> key;
  ScreenState to;
};
inline constexpr std::array<Transition, 17> kScreenFlow{{
    {ScreenState::StartUp, std::nullopt, ScreenState::Title},
    {ScreenState::Title, gfx::kEnterKey, ScreenState::ActivitySetUp},
    {ScreenState::Title, gfx::kEscKey, ScreenState::Finished},
    {ScreenState::ActivitySetUp, std::nullopt, ScreenState::ActivityPolling},
    {ScreenState::ActivityPolling, gfx::kSpaceKey, ScreenState::ActivityRun},
    {ScreenState::ActivityPolling, gfx::kEscKey, ScreenState::ExitPrompt},
    {ScreenState::ActivityRun, gfx::kEnterKey, ScreenState::ActivityPolling},
    {ScreenState::ExitPrompt, gfx::kEnterKey, ScreenState::ActivitySetUp},
    {ScreenState::ExitPrompt, gfx::kEscKey, ScreenState::Finished},
    {ScreenState::ExerciseAnswer, gfx::kSpaceKey, ScreenState::ExerciseRun},
    {ScreenState::ExerciseAnswer, gfx::kEnterKey, ScreenState::ExerciseScreen},
    {ScreenState::ExerciseAnswer, gfx::kEscKey, ScreenState::ExitPrompt},
    {ScreenState::ExerciseRun, gfx::kEnterKey, ScreenState::ExerciseScreen},
    {ScreenState::ExerciseVerdict, gfx::kEnterKey, ScreenState::ExerciseScreen},
    {ScreenState::ExerciseVerdict, gfx::kEscKey, ScreenState::ExitPrompt},
    {ScreenState::ExerciseResults, gfx::kEnterKey, ScreenState::ExerciseScreen},
    {ScreenState::ExerciseResults, gfx::kEscKey, ScreenState::ExitPrompt},
}};

// The state that follows `s` once `key` was read there (nothing: a state that waits for no
// key); `s` itself when the key does not end its wait.
constexpr ScreenState After(ScreenState s, std::optional<gfx::Key> key) {
  for (const Transition& t : kScreenFlow) {
    if (t.from == s && t.key == key) return t.to;
  }
  return s;
}
// Whether `key` ends the wait of state `s`.
constexpr bool EndsWait(ScreenState s, const gfx::Key& key) { return After(s, key) != s; }

struct Program {
  explicit Program(gfx::Graphics& graphics) : g(graphics) {}
  gfx::Graphics& g;
  ScreenState State = ScreenState::StartUp;
  // The code of the last key read (0 for an extended key), from 0 at the start of every wait.
  std::int16_t KeyCode = 0;
  lettering::ColourTables colours;
  activity::ActivityState activity;
  // What every fresh activity screen starts with (a preset may change it).
  activity::StartValues start;
  titlecurve::TitleAnimation curve;
  // The set of exercises asked for (with its seed), which takes the activity's place after
  // the title, and the set running.
  std::optional<desafios::SetDescription> desafios;
  std::optional<desafios::ExerciseSession> exercise;
  // The time in milliseconds, for the records of a set; without it the polls are counted.
  std::function<long long()> clockMs;
  // The QR encoder of the host, for the result code on a set's results screen (none: no code
  // drawn), and the pupil's name the code carries (the page asks for it as the set ends).
  gfx::QrEncoder qr = nullptr;
  std::function<std::string()> pupilName;
  // The ear's cursor on the plane, and what was asked of it.
  hearing::PlaneCursor ear;
};

// The main flow: start-up, the title, the activity screen and the exit prompt, until the
// program is finished (or the platform stops it by throwing gfx::ProgramStopped).
void RunProgram(Program& p);

// The screens that wait, each until a key of the flow ends it, which it returns: the title
// animation, the activity's polling (with the arrow keys trapped), the product run and the
// exit prompt. Every key read is kept in p.KeyCode.
gfx::Key AnimateTitle(Program& p);
gfx::Key PollActivity(Program& p);
gfx::Key RunProduct(Program& p, ScreenState s = ScreenState::ActivityRun);
gfx::Key AwaitExitChoice(Program& p);
// The polling of state `s` with the arrow keys editing the panel, as on the activity screen.
gfx::Key PollPanel(Program& p, ScreenState s);

// One poll; a key read is kept in p.KeyCode.
std::optional<gfx::Key> ReadKey(Program& p);
// The wait of state `s`: `beforePoll`, a poll and `afterPoll`, again and again until the poll
// reads a key that ends the wait in the flow's table, which it returns. p.KeyCode starts at 0.
template <typename Before, typename After>
gfx::Key WaitForKey(Program& p, ScreenState s, Before beforePoll, After afterPoll) {
  p.KeyCode = 0;
  for (;;) {
    beforePoll();
    const std::optional<gfx::Key> key = ReadKey(p);
    afterPoll();
    if (key && EndsWait(s, *key)) return *key;
  }
}
inline void Nothing() {}

}  // namespace vortana::shell
