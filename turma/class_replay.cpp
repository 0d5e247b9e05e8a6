// The teacher's replay of a result code. The key script grows task by task as a pupil's would:
// the program is run on what is known so far, and its state (the panel, the count, the task on
// the screen) gives the keys of the next answer.
#include "turma/class_replay.hpp"

#include <array>
#include <cstdlib>
#include <variant>

#include "desafios/result_code.hpp"
#include "gfx/graphics.hpp"
#include "gfx/headless/headless_platform.hpp"
#include "gfx/headless/key_script.hpp"
#include "shell/program_run.hpp"
#include "shell/run_until_stopped.hpp"
#include "text/plain_text.hpp"
#include "turma/class_report.hpp"
#include "words/teacher.hpp"

namespace vortana::turma {
namespace {

using desafios::ExerciseKind;
using desafios::ExercisePhase;

// The polls the points rain for over an answer of intervals, before ENTER ends the look and
// another ENTER judges it; then a poll passes, as for a pupil, so that an arrow that follows is
// not dropped by the end of the panel's polling.
constexpr int kRainPolls = 500;

struct Run {
  std::vector<std::uint8_t> screen;
  activity::ActivityState panel;
  ExercisePhase phase = ExercisePhase::Task;
  std::optional<int> count;
  std::vector<desafios::TaskRecord> records;
};

Run RunKeys(const desafios::CodedResult& r, const desafios::SetDescription& set, const std::string& keys,
            gfx::QrEncoder qr) {
  gfx::HeadlessPlatform platform(gfx::ParseKeyScript(keys));
  shell::ProgramRun pupil(platform, {.seed = r.seed, .desafios = set, .qr = qr, .pupilName = [&r] { return r.name; }});
  const shell::Program& program = pupil.program;
  shell::RunUntilStopped(pupil.program);
  Run run;
  run.screen = pupil.g.Screen().Pixels();
  run.panel = program.activity;
  if (program.exercise) {
    run.phase = program.exercise->phase;
    run.count = program.exercise->count;
    run.records = program.exercise->records;
  }
  return run;
}

void Add(std::string& keys, std::string_view key, int times = 1) {
  for (int i = 0; i < times; ++i) {
    if (!keys.empty()) keys += ' ';
    keys += key;
  }
}

// The keys that put `want` on the panel from `panel`, ending on B2: to A1 first, then each end
// up or down and on to the next field.
void SetPanel(std::string& keys, const activity::ActivityState& panel, const desafios::Intervals& want) {
  constexpr std::array kCycle = {activity::Field::A1, activity::Field::A2, activity::Field::B1, activity::Field::B2,
                                 activity::Field::Colour};
  for (const activity::Field f : kCycle) {
    if (f == panel.SelectedField) break;
    Add(keys, "left");
  }
  const std::array have = {panel.A1, panel.A2, panel.B1, panel.B2};
  const std::array goal = {want.A1, want.A2, want.B1, want.B2};
  for (std::size_t i = 0; i < 4; ++i) {
    Add(keys, goal[i] > have[i] ? "up" : "down", std::abs(goal[i] - have[i]));
    if (i < 3) Add(keys, "right");
  }
}

void AnswerKeys(std::string& keys, ExerciseKind kind, const desafios::Answer& a, const Run& now) {
  switch (desafios::AnswerFormOf(kind)) {
    case desafios::AnswerForm::YesNo: Add(keys, a.member ? "left" : "right"); return;
    case desafios::AnswerForm::Count:
      // The field starts empty: down shows 0, up 1.
      if (!now.count) {
        Add(keys, a.count == 0 ? "down" : "up");
        Add(keys, "up", a.count - (a.count == 0 ? 0 : 1));
      } else {
        Add(keys, a.count > *now.count ? "up" : "down", std::abs(a.count - *now.count));
      }
      Add(keys, "space");
      return;
    case desafios::AnswerForm::Intervals:
      SetPanel(keys, now.panel, a.intervals);
      Add(keys, "space");
      Add(keys, "idle:" + std::to_string(kRainPolls));
      Add(keys, "enter");
      Add(keys, "enter");
      Add(keys, "idle:1");
      return;
  }
}

std::string_view VerdictWords(ExercisePhase phase) {
  switch (phase) {
    case ExercisePhase::Hint: return words::teacher::kWrongThenHint;
    case ExercisePhase::Right: return words::teacher::kRightVerdict;
    case ExercisePhase::Answer: return words::teacher::kWrongThenAnswer;
    case ExercisePhase::Task:
    case ExercisePhase::Result: break;
  }
  return "";
}

}  // namespace

std::optional<Replay> ReplayOf(std::string_view code, gfx::QrEncoder qr, std::string_view knownSets) {
  const auto decoded = desafios::DecodeResultCode(code);
  const auto* r = std::get_if<desafios::CodedResult>(&decoded);
  if (r == nullptr) return std::nullopt;
  const std::optional<desafios::SetDescription> known = SetOfCode(*r, knownSets);
  if (!known) return std::nullopt;
  const desafios::SetDescription& set = *known;
  Replay replay{"enter", desafios::SetText(set), r->name, {}};
  Run now = RunKeys(*r, set, replay.keys, qr);
  for (std::size_t i = 0; i < r->tasks.size(); ++i) {
    const desafios::CodedTask& t = r->tasks[i];
    std::vector<desafios::Answer> answers;
    // A yes/no task has one answer; a code of the first versions may carry a second.
    const bool once = desafios::AnswerFormOf(t.kind) == desafios::AnswerForm::YesNo && !t.firstAnswer;
    if (t.outcome != desafios::Outcome::First && set.hints && !once) {
      if (!t.firstAnswer) return std::nullopt;
      answers.push_back(*t.firstAnswer);
    }
    answers.push_back(t.answer);
    for (std::size_t k = 0; k < answers.size(); ++k) {
      AnswerKeys(replay.keys, t.kind, answers[k], now);
      now = RunKeys(*r, set, replay.keys, qr);
      const std::string_view caption = answers.size() == 1 ? words::teacher::kOneAnswerCaption
                                       : k == 0            ? words::teacher::kFirstAnswerCaption
                                                           : words::teacher::kSecondAnswerCaption;
      replay.screens.push_back({now.screen, text::FilledIn(caption, [&](std::string_view fact) {
                                  return fact == "numero" ? text::Digits(i + 1) : std::string(VerdictWords(now.phase));
                                })});
    }
    if (now.records.size() != i + 1 || now.records.back().outcome != t.outcome) return std::nullopt;
    Add(replay.keys, "enter");
    now = RunKeys(*r, set, replay.keys, qr);
  }
  if (now.phase != ExercisePhase::Result) return std::nullopt;
  replay.screens.push_back({now.screen, std::string(words::teacher::kResultCaption)});
  return replay;
}

}  // namespace vortana::turma
