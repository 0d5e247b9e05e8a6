// A paper sheet's marks made into the result code a screen would show, so that the class takes
// a pupil on paper like any other: the same reading, the same judgement, the same table.
#include <algorithm>
#include <cctype>
#include <string>
#include <variant>
#include <vector>

#include "desafios/result_code.hpp"
#include "text/plain_text.hpp"
#include "paper/sheet.hpp"
#include "words/paper.hpp"

namespace vortana::paper {
namespace {

using desafios::Answer;
using desafios::ExerciseKind;
using text::Quoted;

// The whole numbers written in `text`, in order ("( 2 ; 8 ) x ( 3 ; 9 )" gives 2 8 3 9).
std::vector<int> NumbersIn(std::string_view text) {
  std::vector<int> numbers;
  for (std::size_t i = 0; i < text.size();) {
    // Whatever is not a digit only separates numbers, so "2;8;3;9" and "( 2 ; 8 ) x ( 3 ; 9 )"
    // read alike.
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    int n = 0;
    // The bound is tested before a digit is added, so n ends at 999999 at most and cannot
    // overflow. A longer run of digits is split: "1234567" gives 123456 and then 7.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && n < 100000; ++i)
      n = n * 10 + (text[i] - '0');
    numbers.push_back(n);
  }
  return numbers;
}

// The answer a pupil wrote for a task of `kind`, or nothing when it is not one.
std::optional<Answer> WrittenAnswer(ExerciseKind kind, std::string_view text) {
  switch (desafios::AnswerFormOf(kind)) {
    case desafios::AnswerForm::Intervals: {
      const std::vector<int> n = NumbersIn(text);
      // The size is tested first, so the four indexes exist. NumbersIn gives no negative number,
      // hence no lower bound. The order of the ends is not looked at: "8;2;3;9" can be read, and
      // CheckAnswer judges it.
      if (n.size() != 4 || n[0] > activity::kHighestA || n[1] > activity::kHighestA || n[2] > activity::kHighestB ||
          n[3] > activity::kHighestB) {
        return std::nullopt;
      }
      return Answer{{n[0], n[1], n[2], n[3]}, false, 0};
    }
    case desafios::AnswerForm::YesNo:
      for (const std::string_view yes : words::paper::kYesMarks) {
        if (text == yes) return Answer{{}, true, 0};
      }
      for (const std::string_view no : words::paper::kNoMarks) {
        if (text == no) return Answer{{}, false, 0};
      }
      return std::nullopt;
    case desafios::AnswerForm::Count: {
      const std::vector<int> n = NumbersIn(text);
      // The digits-only test refuses what NumbersIn alone would let through: "12x" holds one
      // number but is not a count. An empty text holds none and fails on the size.
      if (n.size() != 1 || n[0] > desafios::kHighestCount ||
          text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
      }
      return Answer{{}, false, n[0]};
    }
  }
  return std::nullopt;
}

std::string Failed(std::string_view message) { return "{\"ok\": false, \"message\": " + Quoted(message) + "}"; }

}  // namespace

// Generates the sheet's tasks again from the seed in the set and pairs them with the marks by
// position. The first thing that cannot be read ends the call with its message, so a code is made
// from all the marks or not at all.
std::string PaperCodeJson(std::string_view setText, std::string_view marks, std::string_view name) {
  const auto parsed = desafios::ParseSet(setText);
  if (const auto* error = std::get_if<desafios::SetError>(&parsed)) return Failed(error->Message());
  const desafios::SetDescription set = std::get<desafios::SetDescription>(parsed);
  namespace said = words::paper;
  // The seed is what brings the same tasks back, and *set.seed below relies on this test.
  if (!set.seed || !set.done.empty()) return Failed(said::kNotASheet);
  if (const auto fault = desafios::CheckName(name)) {
    return Failed(text::FilledIn(said::kBadName, {{"letras", std::to_string(desafios::kMostNameCharacters)}}));
  }
  const std::vector<desafios::Task> tasks = desafios::GenerateTasks(set, *set.seed);
  std::vector<std::string> parts;
  for (std::size_t i = 0; i < marks.size();) {
    // The last mark has no blank after it: find gives npos, which min turns into the end of the
    // text. Left at npos, end + 1 would wrap to 0 and the loop would start over.
    const std::size_t end = std::min(marks.find(' ', i), marks.size());
    if (end > i) parts.emplace_back(marks.substr(i, end - i));
    i = end + 1;
  }
  if (parts.size() != tasks.size()) {
    return Failed(text::FilledIn(
        said::kMarkCount, {{"tarefas", std::to_string(tasks.size())}, {"marcas", std::to_string(parts.size())}}));
  }
  desafios::CodedResult result;
  result.kinds = set.kinds;
  result.number = set.n;
  result.seed = *set.seed;
  result.credit = set.credit;
  result.name = std::string(name);
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    const desafios::Task& t = tasks[i];
    const std::string& mark = parts[i];
    const std::string number = std::to_string(i + 1);
    // Set up as for the mark "c": right at first, with the right answer as the pupil's. The
    // branches below change only what differs, so "d" replaces just the outcome.
    desafios::CodedTask coded{t.kind, desafios::Outcome::First, desafios::RightAnswer(t), std::nullopt};
    if (mark == "d") {
      coded.outcome = desafios::Outcome::AfterHint;
    } else if (mark.rfind("e:", 0) == 0) {
      const std::optional<Answer> answer = WrittenAnswer(t.kind, std::string_view(mark).substr(2));
      if (!answer)
        return Failed(text::FilledIn(said::kUnreadAnswer, {{"tarefa", number}, {"resposta", mark.substr(2)}}));
      coded.answer = *answer;
      // The mark does not settle the outcome: an answer written after "e:" that CheckAnswer finds
      // right is coded as right at first.
      coded.outcome = desafios::CheckAnswer(t, *answer).right ? desafios::Outcome::First : desafios::Outcome::Wrong;
    } else if (mark != "c") {
      return Failed(text::FilledIn(said::kBadMark, {{"tarefa", number}}));
    }
    result.tasks.push_back(coded);
  }
  const std::optional<std::string> code = desafios::EncodeResultCode(result);
  if (!code) return Failed(said::kTooBig);
  return "{\"ok\": true, \"code\": " + Quoted(*code) + "}";
}

}  // namespace vortana::paper
