// The result code: a pupil's finished set of tasks (the set, each task's answers, the time, the
// name) as a short text of capitals and digits that a QR code on the results screen carries and
// the teacher's page reads back. docs/result-code.md describes it bit by bit.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "desafios/exercise.hpp"

namespace vortana::desafios {

// One task as the code carries it. A task answered twice keeps its first (wrong) answer too,
// when the code has room for it; a yes/no task is answered once.
struct CodedTask {
  ExerciseKind kind = ExerciseKind::Build;
  Outcome outcome = Outcome::First;
  Answer answer;                      // the last answer
  std::optional<Answer> firstAnswer;  // the first of two answers
  friend bool operator==(const CodedTask&, const CodedTask&) = default;
};

struct CodedResult {
  std::vector<ExerciseKind> kinds;  // the set's kinds, in the set's order (none for a shaped set)
  int number = 0;                   // the set's number of tasks (a shaped set's: of the tasks done)
  std::uint64_t seed = 0;
  int seconds = 0;   // the time the whole set took
  std::string name;  // UTF-8, possibly empty
  std::vector<CodedTask> tasks;
  // A set its teacher shaped (a range, written tasks, ...; see SetDigest) is carried by its
  // digest, which the teacher's page that made the set knows it by, and the pupil's order.
  std::optional<std::uint32_t> setDigest = std::nullopt;
  std::uint64_t turn = 0;
  HintCredit credit = HintCredit::Half;  // what a right answer after a hint is worth
  friend bool operator==(const CodedResult&, const CodedResult&) = default;
};

// The limits the code keeps to. A set of the number of tasks and kinds alone is written in the
// third version; a shaped set, carried by its digest, in the fourth. Both carry the hint's credit
// and answer a yes/no task once; the first and second versions, which did neither, are still
// read (the first for plain sets, the second for shaped ones).
inline constexpr int kCodeVersion = 3;
inline constexpr int kShapedCodeVersion = 4;
inline constexpr int kMostCodedTasks = 32;
inline constexpr int kMostCodedSeconds = 99999;  // a longer set shows this time
inline constexpr int kMostNameCharacters = 24;
// The longest code: it still fits a QR code of 41 x 41 modules (at the lowest level of error
// correction), which the results screen shows at 4 screen pixels a module.
inline constexpr int kMostCodeCharacters = 195;

// The characters a name may hold, as ranges of their numbers: the blank, the digits, the signs
// and the letters of ASCII, then the no-break blank, signs and the accented letters up to U+00FF.
struct CharacterRange {
  std::uint32_t first;
  std::uint32_t last;
};
inline constexpr std::array<CharacterRange, 2> kNameCharacters{{{0x20, 0x7E}, {0xA0, 0xFF}}};

// Whether the set holds more than its number of tasks, kinds, seed, pass mark and hint credit:
// the parts a teacher shapes it with, which the code carries by the set's digest.
bool IsShaped(const SetDescription& set);
// The digest of a set: CRC-32 of its description without its seed, the pupil's order and the
// tasks done (SetText), so that the sets of one shape and every seed share it.
std::uint32_t SetDigest(const SetDescription& set);

// Why a name cannot be coded.
enum class NameFault {
  TooLong,
  NotText,    // not valid UTF-8
  Character,  // a control character, or one past U+00FF (the code holds a character in a byte)
};
// The name's fault, or nothing when it can be coded: at most 24 characters of the Latin
// alphabets (every letter of Portuguese included), digits, blanks and signs, in UTF-8. Blanks
// are kept as typed.
std::optional<NameFault> CheckName(std::string_view name);

// What the code of a finished set holds: the set's hint credit, the records' kinds, outcomes
// and answers, the first answers of the tasks answered twice (`firstAnswers[i]` for task i, when
// known), the whole time rounded to seconds and the name.
CodedResult CodedResultOf(const SetResult& result, const std::vector<std::optional<Answer>>& firstAnswers,
                          std::string_view name);

// The code of `result`. Without room for every first answer, the code leaves them all out; it
// is nothing only when even that does not fit in kMostCodeCharacters, or when `result` holds
// what the code cannot carry (a name CheckName refuses, a value outside the panel's ranges, a
// first answer of a task right at the first try, more tasks than the number).
std::optional<std::string> EncodeResultCode(const CodedResult& result);

// Why a text is not a result code this program can read.
enum class CodeFault {
  Foreign,  // not a result code of this program
  Newer,    // a code of a newer version of the format
  Damaged,  // read wrong or altered: the check value or the layout does not hold
  TooLong,
};
std::variant<CodedResult, CodeFault> DecodeResultCode(std::string_view text);

// The code of a version's payload as it is written: "VT", the version, then the payload and its
// check value, five bits a character.
std::string CodeText(int version, std::vector<std::uint8_t> payload);

// The fault in a few Portuguese words for the teacher's page.
std::string_view Describe(CodeFault fault);

}  // namespace vortana::desafios
