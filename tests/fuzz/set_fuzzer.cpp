// libFuzzer entry for whole sets of exercises: the input is a set description, a line with the
// pupil's name, and key bytes (see key_bytes.hpp), as in "n=3 tipos=monte,conte seed=9\nAna\n...".
// The headless program plays the set from its first task with the fuzzed keys, then as a pupil
// who answers whatever is on the screen (the panel's answer after its rain, "sim", the count
// shown) and goes on, so that nearly every input reaches the results screen. There:
// - the results screen was drawn and its code made, unless the name is one the code refuses;
// - the code reads back to the set's kinds, number, seed, name and every task's outcome;
// - the progress text of the set reads back to its records.
// A set description that cannot be read is refused with its part and a reason, never a crash.
// A broken rule, an exception out of the program or a sanitizer report is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <variant>

#include "tests/fuzz/finding.hpp"
#include "desafios/exercise.hpp"
#include "desafios/result_code.hpp"
#include "desafios/session.hpp"
#include "gfx/graphics.hpp"
#include "gfx/headless/headless_platform.hpp"
#include "gfx/headless/key_script.hpp"
#include "gfx/host/qr_encoder.hpp"
#include "shell/program_run.hpp"
#include "shell/run_until_stopped.hpp"
#include "shell/screens.hpp"
#include "tests/fuzz/key_bytes.hpp"
#include "turma/class_report.hpp"

namespace {

namespace gfx = vortana::gfx;
namespace shell = vortana::shell;
namespace desafios = vortana::desafios;
namespace turma = vortana::turma;

// Keys enough to wander, few enough for a few hundred inputs a second with the answers after.
constexpr std::size_t kMaxFuzzedSteps = 400;
// The keys the pupil gives once the fuzzed ones are used up, at most, and the polls of a run (a
// fuzzed idle stretch may ask for billions): 20 tasks answered twice with their rains fit.
constexpr int kMostPupilKeys = 400;
constexpr long long kMostPolls = 80000;

// Once the script is used up, gives the keys that answer the screen shown and go on, until the
// results screen.
class Pupil final : public gfx::ForwardingPlatform {
 public:
  explicit Pupil(gfx::HeadlessPlatform& inner) : ForwardingPlatform(inner), headless_(inner) {}
  void Attach(const shell::Program& program) { program_ = &program; }

  bool BeginPoll(const gfx::Framebuffer& screen, bool drew) override {
    if (++polls_ > kMostPolls) throw gfx::ProgramStopped();
    if (program_ != nullptr && headless_.ScriptUsedUp() && given_ < kMostPupilKeys) {
      ++given_;
      headless_.Append(gfx::ParseKeyScript(Next()));
    }
    return headless_.BeginPoll(screen, drew);
  }

 private:
  std::string_view Next() const {
    using shell::ScreenState;
    switch (program_->State) {
      case ScreenState::ExerciseResults: return "";
      case ScreenState::ExerciseRun: return "idle:700 enter";
      case ScreenState::ExerciseAnswer:
        if (!program_->exercise) return "enter";
        // ENTER checks an answer on the panel (SPACE would only show its rain); SPACE answers
        // a count.
        switch (desafios::AnswerFormOf(program_->exercise->Current().kind)) {
          case desafios::AnswerForm::YesNo: return "left";
          case desafios::AnswerForm::Count: return "space";
          case desafios::AnswerForm::Intervals: return "enter";
        }
        return "enter";
      default: return "enter";
    }
  }

  gfx::HeadlessPlatform& headless_;
  const shell::Program* program_ = nullptr;
  int given_ = 0;
  long long polls_ = 0;
};

using vortana::fuzz::Check;
using vortana::fuzz::Report;

std::string_view Line(std::string_view& rest) {
  const std::size_t end = rest.find('\n');
  const std::string_view line = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vortana;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const std::string setText(Line(rest));
  const std::string name(Line(rest));
  const auto read = desafios::ParseSet(setText);
  if (const auto* e = std::get_if<desafios::SetError>(&read)) {
    Check(!e->Message().empty() && setText.find(e->part) != std::string::npos,
          "a refusal that does not name its part: '" + e->part + "' of '" + setText + "'");
    return 0;
  }
  desafios::SetDescription set = std::get<desafios::SetDescription>(read);
  if (!set.seed) set.seed = 7;
  const std::string what = "\nset: '" + setText + "', name: '" + name + "'";

  std::vector<gfx::ScriptStep> steps =
      fuzz::DecodeKeyBytes({reinterpret_cast<const std::uint8_t*>(rest.data()), rest.size()}, kMaxFuzzedSteps);
  gfx::HeadlessPlatform headless(steps, 1);
  headless.RecordTones(false);
  Pupil pupil(headless);
  shell::ProgramRun run(
      pupil, {.seed = set.seed, .desafios = set, .qr = gfx::EncodeQr, .pupilName = [&name] { return name; }});
  shell::Program& program = run.program;
  pupil.Attach(program);
  try {
    shell::RunUntilStopped(program);
  } catch (const std::exception& e) {
    Report(std::string("an exception out of the program: ") + e.what() + what);
  }
  if (!program.exercise) return 0;
  const desafios::ExerciseSession& s = *program.exercise;

  // The progress text reads back to the records, whatever the phase.
  const auto again = desafios::ParseSet(desafios::ProgressOf(s));
  const auto* resumed = std::get_if<desafios::SetDescription>(&again);
  Check(resumed != nullptr, "a progress text the program cannot read: " + desafios::ProgressOf(s) + what);
  Check(resumed->done == s.records && resumed->seed == s.seed && resumed->n == s.set.n,
        "a progress text that reads back to other records: " + desafios::ProgressOf(s) + what);

  if (s.phase != desafios::ExercisePhase::Result) return 0;
  Check(s.records.size() == s.tasks.size(), "a results screen before every task was done" + what);
  if (desafios::CheckName(name)) {
    Check(s.resultCode.empty() || desafios::CheckName(name).has_value(), "a code for a name it cannot carry" + what);
    return 0;
  }
  Check(!s.resultCode.empty(), "no result code for a finished set" + what);
  const auto decoded = desafios::DecodeResultCode(s.resultCode);
  const auto* r = std::get_if<desafios::CodedResult>(&decoded);
  Check(r != nullptr, "a result code the program cannot read: " + s.resultCode + what);
  Check(r->kinds == s.set.kinds && r->number == s.set.n && r->seed == s.seed && r->name == name &&
            r->tasks.size() == s.records.size(),
        "a result code that reads back to another set: " + s.resultCode + what);
  for (std::size_t i = 0; i < s.records.size(); ++i) {
    Check(r->tasks[i].kind == s.records[i].kind && r->tasks[i].outcome == s.records[i].outcome,
          "a result code with another outcome for task " + std::to_string(i + 1) + ": " + s.resultCode + what);
  }
  // The teacher's page judges every answer again: a code the program wrote is always taken.
  const std::string report = turma::ReadCodeJson(s.resultCode);
  Check(report.starts_with("{\"ok\": true"), "a played code the teacher's page refuses: " + report + what);
  return 0;
}
