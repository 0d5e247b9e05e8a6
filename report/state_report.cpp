// The state report and the exercise event, written as JSON text.
#include "report/state_report.hpp"

#include "activity/panel_layout.hpp"
#include "text/plain_text.hpp"
#include "shell/exercise_flow.hpp"

#include <charconv>
#include <string_view>
#include <utility>

namespace vortana::report {
namespace {

using desafios::IntervalsJson;
using text::Quoted;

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

}  // namespace

std::string StateJsonBefore(const shell::Program& p) {
  const activity::ActivityState& a = p.activity;
  std::string json = "{\"state\": \"" + std::string(shell::NameOf(p.State)) + "\"";
  // Flags are reported as 0 and 1.
  // clang-format off
  const std::pair<const char*, int> fields[] = {
      {"A1", a.A1}, {"A2", a.A2}, {"B1", a.B1}, {"B2", a.B2}, {"SelectedField", FieldNumber(a.SelectedField)},
      {"ColorChoice", a.ColorChoice}, {"PointColor", a.ColorChoice},
      {"ChooserY", activity::panel::ChooserY(a.ColorChoice)},
      {"DefinitionFailed", a.DefinitionFailed ? 1 : 0}};
  // clang-format on
  for (const auto& [name, value] : fields) json += ", \"" + std::string(name) + "\": " + text::Digits(value);
  json += ", \"KeyCode\": " + text::Digits(p.KeyCode) + ", \"ColorMap\": [";
  for (std::size_t i = 0; i < p.colours.ColorMap.size(); ++i)
    json += (i ? ", " : "") + text::Digits(p.colours.ColorMap[i]);
  json += "], \"polls\": " + text::Digits(p.g.Polls()) + ", \"tones\": ";
  return json;
}

std::string StateJsonAfter(const shell::Program& p) {
  const std::string exercise = ExerciseJson(p);
  if (exercise.empty()) return "}";
  // Beside the exercise, the progress text that takes the set up where it stands (its times are
  // the clock's, so it is kept out of the exercise object that a page and a headless run share).
  return ", \"exercise\": " + exercise + ", \"progress\": " + Quoted(desafios::ProgressOf(*p.exercise)) + "}";
}

std::string ExerciseJson(const shell::Program& p) {
  if (!p.exercise) return {};
  const desafios::ExerciseSession& s = *p.exercise;
  const desafios::Task& t = s.Current();
  const desafios::Score score = desafios::ScoreOf(s.records);
  std::string json =
      "{\"kind\": " + Quoted(desafios::JsonName(t.kind)) + ", \"number\": " + text::Digits(s.number + 1) +
      ", \"total\": " + text::Digits(s.tasks.size()) + ", \"phase\": " + Quoted(desafios::JsonName(s.phase)) +
      ", \"tries\": " + text::Digits(s.tries) + ", \"score\": {\"first\": " + text::Digits(score.first) +
      ", \"after_hint\": " + text::Digits(score.afterHint) + ", \"wrong\": " + text::Digits(score.wrong) + "}";
  // What the task gives or asks for, and the count the panel shows.
  const std::string target = ", \"target\": " + IntervalsJson(t.target);
  switch (t.kind) {
    case desafios::ExerciseKind::Build:
    case desafios::ExerciseKind::Find: json += target; break;
    case desafios::ExerciseKind::Member:
      json += target + ", \"point\": [" + text::Digits(t.point[0]) + ", " + text::Digits(t.point[1]) + "]";
      break;
    case desafios::ExerciseKind::Count: json += target + ", \"count\": " + text::Digits(s.count); break;
    case desafios::ExerciseKind::Choose: json += ", \"pairs\": " + text::Digits(t.pairs); break;
  }
  // The results screen's code, as its QR code holds it.
  if (s.phase == desafios::ExercisePhase::Result && !s.resultCode.empty())
    json += ", \"result_code\": " + Quoted(s.resultCode);
  return json + "}";
}

std::string ExerciseEventJson(const shell::Program& p) {
  if (!p.exercise) return {};
  const desafios::ExerciseSession& s = *p.exercise;
  std::string json =
      "{\"exercise\": " + ExerciseJson(p) + ", \"set\": {\"n\": " + text::Digits(s.tasks.size()) + ", \"kinds\": [";
  for (std::size_t i = 0; i < s.set.kinds.size(); ++i) {
    json += (i ? ", " : "") + Quoted(desafios::JsonName(s.set.kinds[i]));
  }
  // The seed as a number; a seed beyond 2^53 loses its last digits in a page's numbers, but the
  // progress text keeps it whole.
  json += "], \"seed\": " + text::Digits(s.seed) + ", \"pass\": " + (s.set.pass ? text::Digits(*s.set.pass) : "null") +
          "}, \"records\": [";
  for (std::size_t i = 0; i < s.records.size(); ++i) {
    const desafios::TaskRecord& r = s.records[i];
    const desafios::Task& task = s.tasks[i];
    json += (i ? ", " : "") + std::string("{\"kind\": ") + Quoted(desafios::JsonName(r.kind)) +
            ", \"response\": " + Quoted(desafios::ResponseText(r.kind, r.answer)) +
            ", \"correct\": " + Quoted(desafios::ResponseText(task.kind, desafios::RightAnswer(task))) +
            ", \"result\": " + Quoted(desafios::JsonName(r.outcome)) + ", \"tries\": " + text::Digits(r.tries) +
            ", \"latency_ms\": " + text::Digits(r.ms);
    // The first (wrong) answer of a task answered twice, when this session saw it.
    if (i < s.firstAnswers.size() && s.firstAnswers[i]) {
      json += ", \"first_response\": " + Quoted(desafios::ResponseText(r.kind, *s.firstAnswers[i]));
    }
    json += "}";
  }
  return json + "], \"progress\": " + Quoted(desafios::ProgressOf(s)) +
         ", \"elapsed_ms\": " + text::Digits(desafios::ElapsedMs(s, shell::ProgramMs(p))) + "}";
}

}  // namespace vortana::report
