// The result code: a pupil's whole set of tasks (the set, each task's answers, the time, the
// name) as a short text of capital letters and digits that a QR code on the results screen
// carries and the teacher's page reads back. docs/result-code.md describes it bit by bit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vortana::activity {

// The kinds of task, in the order of their numbers in the code.
enum class CodedKind { Build, Find, Member, Count, Choose };
inline constexpr int kCodedKinds = 5;

// How a task ended: right at the first try, right after a hint, or wrong twice.
enum class CodedOutcome { First, AfterHint, Wrong };

// One answer the pupil gave. Build, Find and Choose answer with the four end points, Member
// with sim (true) or não, Count with a count.
struct CodedAnswer {
  int A1 = 0;
  int A2 = 0;
  int B1 = 0;
  int B2 = 0;
  bool yes = false;
  int count = 0;
  friend bool operator==(const CodedAnswer&, const CodedAnswer&) = default;
};

struct CodedTask {
  CodedKind kind = CodedKind::Build;
  CodedOutcome outcome = CodedOutcome::First;
  // Every answer, in the order given: one for a task right at the first try, two otherwise.
  std::vector<CodedAnswer> answers;
  friend bool operator==(const CodedTask&, const CodedTask&) = default;
};

struct CodedResult {
  unsigned kinds = 0;  // bit k: CodedKind k is one of the set's kinds
  int number = 0;      // the set's number of tasks
  std::uint64_t seed = 0;
  int seconds = 0;  // the time the whole set took
  std::string name;  // UTF-8, possibly empty
  std::vector<CodedTask> tasks;
  friend bool operator==(const CodedResult&, const CodedResult&) = default;
};

// The limits the code keeps to.
inline constexpr int kCodeVersion = 1;
inline constexpr int kMostCodedTasks = 32;
inline constexpr int kMostCodedSeconds = 99999;  // a longer set shows this time
inline constexpr int kMostNameCharacters = 24;
inline constexpr int kHighestCount = 1023;
// The longest code: it still fits a QR code of 41 x 41 modules (at the lowest level of error
// correction), which the results screen shows at 4 screen pixels a module.
inline constexpr int kMostCodeCharacters = 195;

// Why a name cannot be coded.
enum class NameFault { TooLong, NotText, ControlCharacter };
// The name's faults, or nothing when it can be coded: valid UTF-8 of at most 24 characters, no
// control characters (leading and trailing blanks are kept as typed).
std::optional<NameFault> CheckName(std::string_view name);

// The code of `result`, or nothing when it does not fit in kMostCodeCharacters (or holds a value
// out of range: a name CheckName refuses, a count above kHighestCount, a task whose answers do
// not match its outcome).
std::optional<std::string> EncodeResultCode(const CodedResult& result);

// Why a text is not a result code this program can read.
enum class CodeFault {
  Foreign,  // not a result code of this program
  Newer,    // a code of a newer version of the format
  Damaged,  // read wrong or altered: the check value or the layout does not hold
  TooLong,
};
std::variant<CodedResult, CodeFault> DecodeResultCode(std::string_view text);

// The fault in a few Portuguese words for the teacher's page.
std::string_view Describe(CodeFault fault);

}  // namespace vortana::activity
