// The facts the pages share with the program, from the tables that hold them.
#include "desafios/page_facts.hpp"

#include "desafios/exercise.hpp"
#include "desafios/result_code.hpp"
#include "desafios/set_shape.hpp"
#include "text/plain_text.hpp"

namespace vortana::desafios {
namespace {

using text::Digits;
using text::Quoted;

// The switch has no default, so a compiler can warn when a new form lacks a name here.
std::string_view JsonName(AnswerForm f) {
  switch (f) {
    case AnswerForm::Intervals: return "intervals";
    case AnswerForm::YesNo: return "yes_no";
    case AnswerForm::Count: return "count";
  }
  // Reached only by a value that is none of the enumerators.
  return "";
}

}  // namespace

// Builds the object by hand in one string, so every comma and bracket is placed here.
std::string PageFactsJson() {
  std::string json = "{\"kinds\": [";
  for (std::size_t i = 0; i < kKinds.size(); ++i) {
    const KindRow& k = kKinds[i];
    // The separator goes before each row but the first; the letter is one char without a
    // terminator, hence the view of length 1.
    json += std::string(i ? ", " : "") + "{\"name\": " + Quoted(k.portuguese) + ", \"report\": " + Quoted(k.json) +
            ", \"letter\": " + Quoted(std::string_view(&k.letter, 1)) + ", \"answer\": " + Quoted(JsonName(k.answer)) +
            "}";
  }
  json += "], \"default_tasks\": " + Digits(kDefaultTasks) + ", \"most_tasks\": " + Digits(kMostTasks) +
          ", \"highest_pass\": " + Digits(kHighestPass) + ", \"name_characters\": " + Digits(kMostNameCharacters) +
          ", \"name_ranges\": [";
  // Both ends are inclusive, as CheckName compares them: 0x20 to 0x7E becomes [32, 126].
  for (std::size_t i = 0; i < kNameCharacters.size(); ++i) {
    json += std::string(i ? ", " : "") + "[" + Digits(kNameCharacters[i].first) + ", " +
            Digits(kNameCharacters[i].last) + "]";
  }
  // The parts of a set's description a page passes on from its address to the program.
  json += "], \"set_parts\": [\"n\", \"tipos\", \"seed\", \"nota\"";
  // Four names already stand in the list, so each part takes a comma unconditionally.
  for (const std::string_view part : kShapePartNames) json += ", " + Quoted(part);
  json += "], \"highest_set_b\": " + Digits(kHighestSetB);
  // AnswerInRange holds coded answers to these same three limits.
  return json + ", \"highest_a\": " + Digits(activity::kHighestA) + ", \"highest_b\": " + Digits(activity::kHighestB) +
         ", \"highest_count\": " + Digits(kHighestCount) + "}";
}

}  // namespace vortana::desafios
