// The teacher's reading of a result code, as JSON.
#include "turma/class_report.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <variant>

#include "desafios/exercise.hpp"
#include "desafios/result_code.hpp"
#include "text/plain_text.hpp"
#include "words/teacher.hpp"

namespace vortana::turma {
namespace {

using desafios::Hint;
using desafios::IntervalsJson;
using text::Quoted;

namespace mistakes = words::teacher::mistakes;

// Each hint's name in the report, and what it says the pupils did (words/teacher.hpp).
struct HintWords {
  Hint hint;
  std::string_view name;
  const mistakes::MistakeWords& words;
};
constexpr HintWords kHintWords[] = {
    {Hint::Swapped, "swapped", mistakes::kSwapped},
    {Hint::EndsInside, "ends_inside", mistakes::kEndsInside},
    {Hint::EndsOutside, "ends_outside", mistakes::kEndsOutside},
    {Hint::EndsMixed, "ends_mixed", mistakes::kEndsMixed},
    {Hint::OffByOne, "off_by_one", mistakes::kOffByOne},
    {Hint::Crossed, "crossed", mistakes::kCrossed},
    {Hint::ARight, "a_right", mistakes::kARight},
    {Hint::BRight, "b_right", mistakes::kBRight},
    {Hint::Neither, "neither", mistakes::kNeither},
    {Hint::BothInside, "both_inside", mistakes::kBothInside},
    {Hint::XOnEnd, "x_on_end", mistakes::kXOnEnd},
    {Hint::XOutside, "x_outside", mistakes::kXOutside},
    {Hint::YOnEnd, "y_on_end", mistakes::kYOnEnd},
    {Hint::YOutside, "y_outside", mistakes::kYOutside},
    {Hint::NeitherInside, "neither_inside", mistakes::kNeitherInside},
    {Hint::EmptyInterval, "empty_interval", mistakes::kEmptyInterval},
    {Hint::NoPairs, "no_pairs", mistakes::kNoPairs},
    {Hint::EndsCounted, "ends_counted", mistakes::kEndsCounted},
    {Hint::Differences, "differences", mistakes::kDifferences},
    {Hint::Added, "added", mistakes::kAdded},
    {Hint::AMiscounted, "a_miscounted", mistakes::kAMiscounted},
    {Hint::BMiscounted, "b_miscounted", mistakes::kBMiscounted},
    {Hint::Miscounted, "miscounted", mistakes::kMiscounted},
    {Hint::OtherCount, "other_count", mistakes::kOtherCount},
};

const HintWords& WordsOf(Hint h) {
  for (const HintWords& w : kHintWords) {
    if (w.hint == h) return w;
  }
  return kHintWords[0];
}

// An answer: its text as the records write it, and its values.
std::string AnswerJson(desafios::ExerciseKind kind, const desafios::Answer& a) {
  return "{\"text\": " + Quoted(desafios::ResponseText(kind, a)) + ", \"intervals\": " + IntervalsJson(a.intervals) +
         ", \"member\": " + (a.member ? "true" : "false") + ", \"count\": " + std::to_string(a.count) + "}";
}

std::string_view FaultName(desafios::CodeFault f) {
  switch (f) {
    case desafios::CodeFault::Foreign: return "foreign";
    case desafios::CodeFault::Newer: return "newer";
    case desafios::CodeFault::Damaged: return "damaged";
    case desafios::CodeFault::TooLong: return "too_long";
  }
  return "";
}

// A task's JSON; without hints a wrong answer is the only one, and so is a yes/no task's wrong
// answer (a code of the first versions that left its first answers out says one too).
std::string TaskJson(const desafios::Task& task, const desafios::CodedTask& coded, bool hints) {
  const bool yesNoWrong = desafios::AnswerFormOf(task.kind) == desafios::AnswerForm::YesNo &&
                          coded.outcome == desafios::Outcome::Wrong && !coded.firstAnswer;
  const bool once = coded.outcome == desafios::Outcome::First || !hints || yesNoWrong;
  std::string json = "{\"kind\": " + Quoted(desafios::JsonName(task.kind)) +
                     ", \"outcome\": " + Quoted(desafios::JsonName(coded.outcome)) +
                     ", \"tries\": " + (once ? "1" : "2") + ", \"answer\": " + AnswerJson(task.kind, coded.answer) +
                     ", \"first\": " + (coded.firstAnswer ? AnswerJson(task.kind, *coded.firstAnswer) : "null");
  // The mistakes the wrong answers show, the first one's only when the code carries it.
  json += ", \"mistakes\": [";
  bool any = false;
  auto mistake = [&](const desafios::Answer& a) {
    const desafios::Check check = desafios::CheckAnswer(task, a);
    if (check.right) return;
    const HintWords& w = WordsOf(check.hint);
    const auto line = [](std::string_view frame, std::string_view did) {
      // The page fills in the pupils and the task.
      return text::FilledIn(frame, [did](std::string_view name) {
        return name == "erro" ? std::string(did) : "{" + std::string(name) + "}";
      });
    };
    json += std::string(any ? ", " : "") + "{\"hint\": " + Quoted(w.name) +
            ", \"said\": " + Quoted(line(words::teacher::kPupilsMistake, w.words.did)) +
            ", \"said_one\": " + Quoted(line(words::teacher::kPupilMistake, w.words.didOne)) + "}";
    any = true;
  };
  if (coded.firstAnswer) mistake(*coded.firstAnswer);
  if (coded.outcome == desafios::Outcome::Wrong) mistake(coded.answer);
  json += "]";
  // What the task gave or asked for, as its kind has it: the region, the pair asked about, the
  // count asked for or the right count.
  const std::string target = ", \"target\": " + IntervalsJson(task.target);
  const std::string pairs = ", \"pairs\": " + std::to_string(task.pairs);
  switch (task.kind) {
    case desafios::ExerciseKind::Build:
    case desafios::ExerciseKind::Find: json += target; break;
    case desafios::ExerciseKind::Member:
      json += target + ", \"point\": [" + std::to_string(task.point[0]) + ", " + std::to_string(task.point[1]) + "]";
      break;
    case desafios::ExerciseKind::Count: json += target + pairs; break;
    case desafios::ExerciseKind::Choose: json += pairs; break;
  }
  return json + ", \"right\": " + AnswerJson(task.kind, desafios::RightAnswer(task)) + "}";
}

// Why the outcome a code gives a task does not follow from the task's answers, or nothing when
// it does: right at the first try needs a right answer; right after a hint a right last answer
// and a wrong first one; wrong two wrong answers (a first answer only where the code kept it).
std::optional<std::string> Disagreement(const desafios::Task& task, const desafios::CodedTask& coded, int number) {
  using desafios::Outcome;
  const bool lastRight = desafios::CheckAnswer(task, coded.answer).right;
  const bool firstRight = coded.firstAnswer && desafios::CheckAnswer(task, *coded.firstAnswer).right;
  const auto said = [number](std::string_view text) {
    return text::FilledIn(text, {{"tarefa", text::Digits(number)}});
  };
  if (coded.outcome != Outcome::Wrong && !lastRight) return said(words::teacher::kWrongCalledRight);
  if (coded.outcome == Outcome::Wrong && lastRight) return said(words::teacher::kRightCalledWrong);
  if (coded.outcome != Outcome::First && firstRight) return said(words::teacher::kFirstRightCalledSecond);
  return std::nullopt;
}

}  // namespace

std::optional<desafios::SetDescription> SetOfCode(const desafios::CodedResult& code, std::string_view knownSets) {
  desafios::SetDescription set;
  if (code.setDigest) {
    bool found = false;
    for (std::size_t at = 0; at < knownSets.size() && !found;) {
      const std::size_t end = std::min(knownSets.find('\n', at), knownSets.size());
      const auto read = desafios::ParseSet(knownSets.substr(at, end - at));
      const auto* known = std::get_if<desafios::SetDescription>(&read);
      found = known != nullptr && desafios::IsShaped(*known) && desafios::SetDigest(*known) == *code.setDigest;
      if (found) set = *known;
      at = end + 1;
    }
    if (!found) return std::nullopt;
    set.done.clear();
    set.open.reset();
    set.turn.reset();
    if (set.shuffled) set.turn = code.turn;
  } else {
    set.n = code.number;
    set.kinds = code.kinds;
    set.credit = code.credit;
  }
  set.seed = code.seed;
  return set;
}

std::vector<desafios::Task> TasksOfCode(const desafios::SetDescription& set, const desafios::CodedResult& code) {
  std::vector<desafios::Task> tasks = desafios::GenerateTasks(set, *set.seed);
  std::vector<desafios::TaskRecord> records;
  for (const desafios::CodedTask& t : code.tasks) records.push_back({t.kind, t.answer, 1, t.outcome, 0});
  const std::vector<desafios::Task> again = desafios::TasksAgain(set, tasks, records);
  tasks.insert(tasks.end(), again.begin(), again.end());
  return tasks;
}

std::string ReadCodeJson(std::string_view text, std::string_view knownSets) {
  const auto read = desafios::DecodeResultCode(text);
  if (const auto* fault = std::get_if<desafios::CodeFault>(&read)) {
    return "{\"ok\": false, \"fault\": " + Quoted(FaultName(*fault)) +
           ", \"message\": " + Quoted(desafios::Describe(*fault)) + "}";
  }
  const desafios::CodedResult& r = std::get<desafios::CodedResult>(read);
  const std::optional<desafios::SetDescription> known = SetOfCode(r, knownSets);
  if (!known) {
    return "{\"ok\": false, \"fault\": \"unknown_set\", \"message\": " + Quoted(words::teacher::kUnknownSet) + "}";
  }
  desafios::SetDescription set = *known;
  const std::vector<desafios::Task> tasks = TasksOfCode(set, r);
  // A code whose kinds do not follow from its seed is not one this program wrote.
  bool follows = tasks.size() == r.tasks.size();
  for (std::size_t i = 0; i < tasks.size() && follows; ++i) follows = tasks[i].kind == r.tasks[i].kind;
  if (!follows) {
    return "{\"ok\": false, \"fault\": \"damaged\", \"message\": " +
           Quoted(desafios::Describe(desafios::CodeFault::Damaged)) + "}";
  }
  // The outcomes come from the answers: each is judged again, and a code that says otherwise
  // (a score raised by hand, an answer marked right that is not) is refused with the task.
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    if (const std::optional<std::string> why = Disagreement(tasks[i], r.tasks[i], static_cast<int>(i) + 1)) {
      return "{\"ok\": false, \"fault\": \"disagrees\", \"task\": " + std::to_string(i + 1) +
             ", \"message\": " + Quoted(*why) + "}";
    }
  }
  // The class groups pupils by the set and its seed, whatever their own order.
  set.turn.reset();
  desafios::Score score;
  for (const desafios::CodedTask& t : r.tasks) desafios::Tally(score, t.outcome);
  std::string json = "{\"ok\": true, \"code\": " + Quoted(text) + ", \"name\": " + Quoted(r.name) +
                     ", \"seed\": " + Quoted(std::to_string(r.seed)) + ", \"n\": " + std::to_string(r.tasks.size()) +
                     ", \"kinds\": [";
  for (std::size_t i = 0; i < set.kinds.size(); ++i) json += (i ? ", " : "") + Quoted(desafios::JsonName(set.kinds[i]));
  json += "], \"set\": " + Quoted(desafios::SetText(set)) + ", \"seconds\": " + std::to_string(r.seconds) +
          ", \"score\": {\"first\": " + std::to_string(score.first) +
          ", \"after_hint\": " + std::to_string(score.afterHint) + ", \"wrong\": " + std::to_string(score.wrong) +
          "}, \"credit\": " + Quoted(desafios::PortugueseName(r.credit)) +
          ", \"grade\": " + std::to_string(desafios::GradePercent(score, r.number, r.credit)) + ", \"firsts\": ";
  bool firsts = false;
  for (const desafios::CodedTask& t : r.tasks) firsts = firsts || t.firstAnswer.has_value();
  json += firsts ? "true" : "false";
  json += ", \"tasks\": [";
  for (std::size_t i = 0; i < tasks.size(); ++i) json += (i ? ", " : "") + TaskJson(tasks[i], r.tasks[i], set.hints);
  return json + "]}";
}

}  // namespace vortana::turma
