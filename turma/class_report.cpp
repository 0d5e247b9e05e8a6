// The teacher's reading of a result code, as JSON.
#include "turma/class_report.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <variant>

#include "desafios/exercise.hpp"
#include "desafios/result_code.hpp"
#include "text/plain_text.hpp"

namespace vortana::turma {
namespace {

using desafios::Hint;
using desafios::IntervalsJson;
using text::Quoted;

// What a hint says the class did, as the page lists the class's mistakes: "7 alunos trocaram A
// com B na tarefa 3".
struct HintWords {
  Hint hint;
  std::string_view name;
  std::string_view did;     // what several pupils did
  std::string_view didOne;  // what one pupil did
};
constexpr HintWords kHintWords[] = {
    {Hint::Swapped, "swapped", "trocaram A com B", "trocou A com B"},
    {Hint::OffByOne, "off_by_one", "erraram uma ponta por um", "errou uma ponta por um"},
    {Hint::Crossed, "crossed", "cruzaram um intervalo", "cruzou um intervalo"},
    {Hint::ARight, "a_right", "acertaram A mas erraram B", "acertou A mas errou B"},
    {Hint::BRight, "b_right", "acertaram B mas erraram A", "acertou B mas errou A"},
    {Hint::Neither, "neither", "erraram A e B", "errou A e B"},
    {Hint::OnBorder, "on_border", "disseram que um ponto da borda pertence", "disse que um ponto da borda pertence"},
    {Hint::Outside, "outside", "disseram que um ponto de fora pertence", "disse que um ponto de fora pertence"},
    {Hint::Inside, "inside", "disseram que um ponto de dentro não pertence",
     "disse que um ponto de dentro não pertence"},
    {Hint::EndsCounted, "ends_counted", "contaram as pontas dos intervalos", "contou as pontas dos intervalos"},
    {Hint::Added, "added", "somaram em vez de multiplicar", "somou em vez de multiplicar"},
    {Hint::Miscounted, "miscounted", "contaram errado", "contou errado"},
    {Hint::OtherCount, "other_count", "escolheram intervalos com outro número de pares",
     "escolheu intervalos com outro número de pares"},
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

// A task's JSON; without hints a wrong answer is the only one.
std::string TaskJson(const desafios::Task& task, const desafios::CodedTask& coded, bool hints) {
  const bool once = coded.outcome == desafios::Outcome::First || !hints;
  std::string json = "{\"kind\": " + Quoted(desafios::JsonName(task.kind)) +
                     ", \"outcome\": " + Quoted(desafios::JsonName(coded.outcome)) +
                     ", \"tries\": " + (once ? "1" : "2") +
                     ", \"answer\": " + AnswerJson(task.kind, coded.answer) +
                     ", \"first\": " + (coded.firstAnswer ? AnswerJson(task.kind, *coded.firstAnswer) : "null");
  // The mistakes the wrong answers show, the first one's only when the code carries it.
  json += ", \"mistakes\": [";
  bool any = false;
  auto mistake = [&](const desafios::Answer& a) {
    const desafios::Check check = desafios::CheckAnswer(task, a);
    if (check.right) return;
    const HintWords& w = WordsOf(check.hint);
    json += std::string(any ? ", " : "") + "{\"hint\": " + Quoted(w.name) + ", \"did\": " + Quoted(w.did) +
            ", \"did_one\": " + Quoted(w.didOne) + "}";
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
  const std::string which = "Código alterado: na tarefa " + std::to_string(number) + " ";
  if (coded.outcome != Outcome::Wrong && !lastRight) {
    return which + "a resposta está errada, mas o código a dá como certa.";
  }
  if (coded.outcome == Outcome::Wrong && lastRight) {
    return which + "a resposta está certa, mas o código a dá como errada.";
  }
  if (coded.outcome != Outcome::First && firstRight) {
    return which + "a primeira resposta está certa, mas o código diz que houve uma segunda.";
  }
  return std::nullopt;
}

constexpr std::string_view kUnknownSet =
    "Este resultado é de um desafio montado em outro navegador: monte aqui o mesmo desafio, ou leia o código "
    "na página da turma que o montou.";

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
    return "{\"ok\": false, \"fault\": \"unknown_set\", \"message\": " + Quoted(kUnknownSet) + "}";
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
  for (std::size_t i = 0; i < set.kinds.size(); ++i)
    json += (i ? ", " : "") + Quoted(desafios::JsonName(set.kinds[i]));
  json += "], \"set\": " + Quoted(desafios::SetText(set)) + ", \"seconds\": " + std::to_string(r.seconds) +
          ", \"score\": {\"first\": " + std::to_string(score.first) +
          ", \"after_hint\": " + std::to_string(score.afterHint) + ", \"wrong\": " + std::to_string(score.wrong) +
          "}, \"firsts\": ";
  bool firsts = false;
  for (const desafios::CodedTask& t : r.tasks) firsts = firsts || t.firstAnswer.has_value();
  json += firsts ? "true" : "false";
  json += ", \"tasks\": [";
  for (std::size_t i = 0; i < tasks.size(); ++i) json += (i ? ", " : "") + TaskJson(tasks[i], r.tasks[i], set.hints);
  return json + "]}";
}

}  // namespace vortana::turma
