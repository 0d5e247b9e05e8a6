// The result code, written and read. The text is "VT", the version as one digit of the code's
// alphabet, then the payload and its check value in that alphabet, five bits a character. The
// alphabet is 0-9 and the capitals without I, L, O and U: a QR code holds it in its alphanumeric
// mode, and no two characters look alike when a teacher types a code by hand.
#include "desafios/result_code.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

#include "words/teacher.hpp"

namespace vortana::desafios {

using activity::kHighestA;
using activity::kHighestB;

namespace {

constexpr std::string_view kPrefix = "VT";
constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

// The digit `c` stands for, or -1.
int DigitOf(char c) {
  const std::size_t at = kAlphabet.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// The check value: CRC-32 (the polynomial of zip and PNG files) of the version's byte and the
// payload, bit by bit, as a code is a few dozen bytes.
std::uint32_t CheckValue(int version, const std::vector<std::uint8_t>& payload) {
  std::uint32_t crc = 0xFFFFFFFFu;
  auto add = [&crc](std::uint32_t b) {
    crc ^= b;
    for (int i = 0; i < 8; ++i) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  };
  add(static_cast<std::uint32_t>(version));
  for (const std::uint8_t b : payload) add(b);
  return ~crc;
}

// The payload of version 3, field by field in the order written, most significant bit first;
// the widths in bits. A "sized" number is its bit length in the field's width, then its bits
// without the leading zeros (none for 0). Version 4 (a shaped set) has the set's digest and the
// pupil's turn in place of the kinds. Versions 1 and 2, which are still read, had no credit
// fields and gave a yes/no task a first answer as they gave the other kinds.
//
//   field            bits            values
//   first answers    1               1: every task answered twice holds its first answer too
//   kinds            3               how many kinds the set asks for
//   each kind        3 each          its number (its row in kKinds), in the set's order
//   number of tasks  5               n - 1
//   credit given     1               1: a right answer after a hint is not worth the usual half
//   credit           2               when given: 1 whole, 2 nothing
//   seed             sized, 7        up to 64 bits
//   seconds          sized, 5        up to kMostCodedSeconds
//   name length      5               characters, up to kMostNameCharacters
//   name character   8 each          its Unicode number (kNameCharacters, all below U+0100)
//   then each task:
//   kind             3               as above
//   outcome          2               0 first, 1 after the hint, 2 wrong
//   first answer     an answer       when the first field is 1, the outcome is not first and
//                                    the kind is not yes/no
//   answer           an answer
//
// An answer has the fields of its kind's form: intervals A1, A2, B1, B2 of 5 bits each, a yes
// or no of 1 bit (1: sim), a count of 9 bits. The check value follows the payload's bytes.
namespace bits {
constexpr int kFirstAnswers = 1;
constexpr int kKinds = 3;  // the number of kinds, and each kind (of the set, of a task)
constexpr int kNumber = 5;
constexpr int kCreditGiven = 1;
constexpr int kCredit = 2;
constexpr int kSeedLength = 7;
constexpr int kSecondsLength = 5;
constexpr int kNameLength = 5;
constexpr int kNameCharacter = 8;
constexpr int kOutcome = 2;
constexpr int kEnd = 5;
constexpr int kMember = 1;
constexpr int kCount = 9;
constexpr int kDigest = 32;  // a shaped set's (the second version)
}  // namespace bits

// The bits a number needs.
constexpr int BitLength(std::uint64_t v) {
  int length = 0;
  while (length < 64 && (v >> length) != 0) ++length;
  return length;
}
// What each field must hold, it does.
static_assert(BitLength(kKinds.size()) <= bits::kKinds, "the kinds' fields need more bits");
static_assert(BitLength(kMostCodedTasks - 1) <= bits::kNumber);
static_assert(BitLength(static_cast<std::uint64_t>(HintCredit::None)) <= bits::kCredit);
static_assert(BitLength(64) <= bits::kSeedLength);
static_assert(BitLength(BitLength(kMostCodedSeconds)) <= bits::kSecondsLength);
static_assert(BitLength(kMostNameCharacters) <= bits::kNameLength);
static_assert(BitLength(kNameCharacters.back().last) <= bits::kNameCharacter);
static_assert(BitLength(static_cast<std::uint64_t>(Outcome::Wrong)) <= bits::kOutcome);
static_assert(BitLength(std::max(kHighestA, kHighestB)) <= bits::kEnd);
static_assert(BitLength(kHighestCount) <= bits::kCount);

class BitWriter {
 public:
  void Put(std::uint64_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      if (used_ % 8 == 0) bytes_.push_back(0);
      if ((value >> i) & 1u) bytes_.back() = static_cast<std::uint8_t>(bytes_.back() | (0x80u >> (used_ % 8)));
      ++used_;
    }
  }
  // A number of any size: its bit length in `lengthBits` bits, then its bits without the
  // leading zeros (none for 0).
  void PutSized(std::uint64_t value, int lengthBits) {
    const int length = BitLength(value);
    Put(static_cast<std::uint64_t>(length), lengthBits);
    Put(value, length);
  }
  std::vector<std::uint8_t>& Bytes() { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  long used_ = 0;
};

class BitReader {
 public:
  BitReader(const std::vector<std::uint8_t>& bytes, std::size_t size) : bytes_(bytes), bits_(8 * size) {}
  // Reading past the end sets the failure flag and gives zeros.
  std::uint64_t Get(int bits) {
    std::uint64_t value = 0;
    for (int i = 0; i < bits; ++i) {
      if (at_ >= bits_) {
        failed_ = true;
        return 0;
      }
      value = (value << 1) | ((bytes_[at_ / 8] >> (7 - at_ % 8)) & 1u);
      ++at_;
    }
    return value;
  }
  // The other half of PutSized; a length with a leading zero bit (a second way to write the
  // same number) fails.
  std::uint64_t GetSized(int lengthBits, int mostBits) {
    const int length = static_cast<int>(Get(lengthBits));
    if (length > mostBits) failed_ = true;
    if (failed_) return 0;
    const std::uint64_t value = Get(length);
    if (length > 0 && (value >> (length - 1)) == 0) failed_ = true;
    return value;
  }
  int GetInt(int bits) { return static_cast<int>(Get(bits)); }
  void Fail() { failed_ = true; }
  bool Failed() const { return failed_; }
  // Whether what is left is only the zero bits that fill the last byte.
  bool AtPadding() {
    if (bits_ - at_ >= 8) return false;
    while (at_ < bits_) {
      if (Get(1) != 0) return false;
    }
    return true;
  }

 private:
  const std::vector<std::uint8_t>& bytes_;
  std::size_t bits_;
  std::size_t at_ = 0;
  bool failed_ = false;
};

// Whether the code is of the third version or later: the hint's credit written, a yes/no task
// answered once.
constexpr bool Credited(int version) { return version >= kCodeVersion; }

// Whether a task of `kind` ending in `o` had two answers, of which the code may carry the first.
constexpr bool AnsweredTwice(ExerciseKind kind, Outcome o, int version = kCodeVersion) {
  return o != Outcome::First && (AnswerFormOf(kind) != AnswerForm::YesNo || !Credited(version));
}

bool AnswerInRange(ExerciseKind kind, const Answer& a) {
  switch (AnswerFormOf(kind)) {
    case AnswerForm::Intervals: {
      const Intervals& i = a.intervals;
      for (const int v : {i.A1, i.A2})
        if (v < 0 || v > kHighestA) return false;
      for (const int v : {i.B1, i.B2})
        if (v < 0 || v > kHighestB) return false;
      return true;
    }
    case AnswerForm::YesNo: return true;
    case AnswerForm::Count: return a.count >= 0 && a.count <= kHighestCount;
  }
  return false;
}

// Only the members the kind answers with are written: the others read back as zero.
void PutAnswer(BitWriter& w, ExerciseKind kind, const Answer& a) {
  switch (AnswerFormOf(kind)) {
    case AnswerForm::Intervals:
      for (const int v : {a.intervals.A1, a.intervals.A2, a.intervals.B1, a.intervals.B2}) {
        w.Put(static_cast<std::uint64_t>(v), bits::kEnd);
      }
      return;
    case AnswerForm::YesNo: w.Put(a.member ? 1 : 0, bits::kMember); return;
    case AnswerForm::Count: w.Put(static_cast<std::uint64_t>(a.count), bits::kCount); return;
  }
}

Answer GetAnswer(BitReader& r, ExerciseKind kind) {
  Answer a;
  switch (AnswerFormOf(kind)) {
    case AnswerForm::Intervals:
      a.intervals.A1 = r.GetInt(bits::kEnd);
      a.intervals.A2 = r.GetInt(bits::kEnd);
      a.intervals.B1 = r.GetInt(bits::kEnd);
      a.intervals.B2 = r.GetInt(bits::kEnd);
      break;
    case AnswerForm::YesNo: a.member = r.Get(bits::kMember) != 0; break;
    case AnswerForm::Count: a.count = r.GetInt(bits::kCount); break;
  }
  if (!AnswerInRange(kind, a)) r.Fail();
  return a;
}

// The answer as the code reads it back: the members its kind does not use are zero.
Answer Trimmed(ExerciseKind kind, const Answer& a) {
  Answer t;
  switch (AnswerFormOf(kind)) {
    case AnswerForm::Intervals: t.intervals = a.intervals; break;
    case AnswerForm::YesNo: t.member = a.member; break;
    case AnswerForm::Count: t.count = a.count; break;
  }
  return t;
}

bool HasKind(const CodedResult& result, ExerciseKind k) {
  return std::find(result.kinds.begin(), result.kinds.end(), k) != result.kinds.end();
}

// The numbers of the characters of a name CheckName lets through.
std::vector<std::uint32_t> CharactersOf(std::string_view name) {
  std::vector<std::uint32_t> characters;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c < 0x80) {
      characters.push_back(c);
    } else {
      characters.push_back(((c & 0x1Fu) << 6) | (static_cast<unsigned char>(name[i + 1]) & 0x3Fu));
      ++i;
    }
  }
  return characters;
}

// Whether the tasks, the time and the name of `result` are what the code (of `version`) can carry.
bool CodableTasks(const CodedResult& result, int version) {
  if (result.number < 1 || result.number > kMostCodedTasks) return false;
  if (static_cast<int>(result.tasks.size()) != result.number) return false;
  if (result.seconds < 0 || result.seconds > kMostCodedSeconds) return false;
  if (CheckName(result.name)) return false;
  for (const CodedTask& t : result.tasks) {
    if (!AnswerInRange(t.kind, t.answer)) return false;
    if (t.firstAnswer && (!AnsweredTwice(t.kind, t.outcome, version) || !AnswerInRange(t.kind, *t.firstAnswer))) {
      return false;
    }
  }
  return true;
}

// Whether `result` holds only what the code (of `version`, the current one by default) can carry.
bool Codable(const CodedResult& result, int version = kCodeVersion) {
  if (!Credited(version) && result.credit != HintCredit::Half) return false;
  if (result.setDigest) return result.kinds.empty() && CodableTasks(result, version);
  if (result.kinds.empty() || result.kinds.size() > kAllKinds.size()) return false;
  for (std::size_t i = 0; i < result.kinds.size(); ++i) {
    if (std::find(result.kinds.begin(), result.kinds.begin() + static_cast<long>(i), result.kinds[i]) !=
        result.kinds.begin() + static_cast<long>(i)) {
      return false;
    }
  }
  for (const CodedTask& t : result.tasks) {
    if (!HasKind(result, t.kind)) return false;
  }
  return CodableTasks(result, version);
}

// The whole code of `result`, its first answers written or not.
std::string Written(const CodedResult& result, bool withFirstAnswers) {
  BitWriter w;
  const int version = result.setDigest ? kShapedCodeVersion : kCodeVersion;
  w.Put(withFirstAnswers ? 1 : 0, bits::kFirstAnswers);
  if (result.setDigest) {
    w.Put(*result.setDigest, bits::kDigest);
    w.PutSized(result.turn, bits::kSeedLength);
  } else {
    w.Put(result.kinds.size(), bits::kKinds);
    for (const ExerciseKind k : result.kinds) w.Put(static_cast<std::uint64_t>(k), bits::kKinds);
  }
  w.Put(static_cast<std::uint64_t>(result.number - 1), bits::kNumber);
  // The hint's credit, when it is not the usual half: a bit, then the credit.
  w.Put(result.credit == HintCredit::Half ? 0 : 1, bits::kCreditGiven);
  if (result.credit != HintCredit::Half) w.Put(static_cast<std::uint64_t>(result.credit), bits::kCredit);
  w.PutSized(result.seed, bits::kSeedLength);
  w.PutSized(static_cast<std::uint64_t>(result.seconds), bits::kSecondsLength);
  // The name's characters, each a byte: its number (CheckName lets none past U+00FF through).
  const std::vector<std::uint32_t> name = CharactersOf(result.name);
  w.Put(name.size(), bits::kNameLength);
  for (const std::uint32_t c : name) w.Put(c, bits::kNameCharacter);
  for (const CodedTask& t : result.tasks) {
    w.Put(static_cast<std::uint64_t>(t.kind), bits::kKinds);
    w.Put(static_cast<std::uint64_t>(t.outcome), bits::kOutcome);
    if (withFirstAnswers && AnsweredTwice(t.kind, t.outcome)) PutAnswer(w, t.kind, *t.firstAnswer);
    PutAnswer(w, t.kind, t.answer);
  }
  return CodeText(version, w.Bytes());
}

}  // namespace

std::string CodeText(int version, std::vector<std::uint8_t> payload) {
  const std::uint32_t check = CheckValue(version, payload);
  for (int shift = 24; shift >= 0; shift -= 8) payload.push_back(static_cast<std::uint8_t>(check >> shift));
  std::string text(kPrefix);
  text += kAlphabet[static_cast<std::size_t>(version)];
  // Five bits a character, the last one filled with zero bits.
  std::uint32_t buffer = 0;
  int held = 0;
  for (const std::uint8_t b : payload) {
    buffer = (buffer << 8) | b;
    held += 8;
    while (held >= 5) {
      held -= 5;
      text += kAlphabet[(buffer >> held) & 31u];
    }
  }
  if (held > 0) text += kAlphabet[(buffer << (5 - held)) & 31u];
  return text;
}

bool IsShaped(const SetDescription& set) {
  SetDescription plain;
  plain.n = set.n;
  plain.kinds = set.kinds;
  plain.pass = set.pass;
  plain.credit = set.credit;  // the code carries the credit of any set
  SetDescription bare = set;
  bare.seed.reset();
  bare.done.clear();
  bare.open.reset();
  return bare != plain;
}

std::uint32_t SetDigest(const SetDescription& set) {
  SetDescription bare = set;
  bare.seed.reset();
  bare.turn.reset();
  bare.done.clear();
  bare.open.reset();
  const std::string text = SetText(bare);
  return CheckValue(0, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::optional<NameFault> CheckName(std::string_view name) {
  int characters = 0;
  for (std::size_t i = 0; i < name.size(); ++characters) {
    const auto lead = static_cast<unsigned char>(name[i]);
    const int extra = lead < 0x80                   ? 0
                      : lead >= 0xC2 && lead < 0xE0 ? 1
                      : lead >= 0xE0 && lead < 0xF0 ? 2
                      : lead >= 0xF0 && lead < 0xF5 ? 3
                                                    : -1;
    if (extra < 0 || name.size() - i <= static_cast<std::size_t>(extra)) return NameFault::NotText;
    std::uint32_t cp = extra == 0 ? lead : lead & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(name[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0u) != 0x80u) return NameFault::NotText;
      cp = (cp << 6) | (next & 0x3Fu);
    }
    // Overlong forms, UTF-16 halves and numbers past Unicode are not text.
    constexpr std::array<std::uint32_t, 4> kLeast{0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[static_cast<std::size_t>(extra)] || (cp >= 0xD800 && cp < 0xE000) || cp > 0x10FFFF) {
      return NameFault::NotText;
    }
    if (std::none_of(kNameCharacters.begin(), kNameCharacters.end(),
                     [cp](CharacterRange r) { return cp >= r.first && cp <= r.last; })) {
      return NameFault::Character;
    }
    i += static_cast<std::size_t>(extra) + 1;
  }
  if (characters > kMostNameCharacters) return NameFault::TooLong;
  return std::nullopt;
}

CodedResult CodedResultOf(const SetResult& result, const std::vector<std::optional<Answer>>& firstAnswers,
                          std::string_view name) {
  CodedResult coded;
  if (IsShaped(result.set)) {
    coded.setDigest = SetDigest(result.set);
    coded.turn = result.set.turn.value_or(0);
    coded.number = static_cast<int>(result.records.size());
  } else {
    coded.kinds = result.set.kinds;
    coded.number = result.set.n;
  }
  coded.credit = result.set.credit;
  coded.seed = result.seed;
  coded.seconds =
      static_cast<int>(std::clamp((result.ms + 500) / 1000, 0LL, static_cast<long long>(kMostCodedSeconds)));
  coded.name = std::string(name);
  for (std::size_t i = 0; i < result.records.size(); ++i) {
    const TaskRecord& r = result.records[i];
    CodedTask t{r.kind, r.outcome, Trimmed(r.kind, r.answer), std::nullopt};
    if (AnsweredTwice(r.kind, r.outcome) && i < firstAnswers.size() && firstAnswers[i]) {
      t.firstAnswer = Trimmed(r.kind, *firstAnswers[i]);
    }
    coded.tasks.push_back(t);
  }
  return coded;
}

std::optional<std::string> EncodeResultCode(const CodedResult& result) {
  if (!Codable(result)) return std::nullopt;
  const bool everyFirstAnswer = std::all_of(result.tasks.begin(), result.tasks.end(), [](const CodedTask& t) {
    return !AnsweredTwice(t.kind, t.outcome) || t.firstAnswer.has_value();
  });
  if (everyFirstAnswer) {
    std::string text = Written(result, true);
    if (static_cast<int>(text.size()) <= kMostCodeCharacters) return text;
  }
  std::string text = Written(result, false);
  if (static_cast<int>(text.size()) <= kMostCodeCharacters) return text;
  return std::nullopt;
}

std::variant<CodedResult, CodeFault> DecodeResultCode(std::string_view text) {
  if (!text.starts_with(kPrefix) || text.size() <= kPrefix.size()) return CodeFault::Foreign;
  const int version = DigitOf(text[kPrefix.size()]);
  if (version < 1) return CodeFault::Foreign;
  if (version > kShapedCodeVersion) return CodeFault::Newer;
  if (static_cast<int>(text.size()) > kMostCodeCharacters) return CodeFault::TooLong;

  std::vector<std::uint8_t> bytes;
  std::uint32_t buffer = 0;
  int held = 0;
  for (const char c : text.substr(kPrefix.size() + 1)) {
    const int digit = DigitOf(c);
    if (digit < 0) return CodeFault::Damaged;
    buffer = (buffer << 5) | static_cast<std::uint32_t>(digit);
    held += 5;
    if (held >= 8) {
      held -= 8;
      bytes.push_back(static_cast<std::uint8_t>(buffer >> held));
    }
  }
  // The last character's unused bits are zero, and fewer than a character's worth.
  if (held >= 5 || (buffer & ((1u << held) - 1u)) != 0 || bytes.size() < 5) return CodeFault::Damaged;
  const std::size_t payload = bytes.size() - 4;
  std::uint32_t check = 0;
  for (std::size_t i = payload; i < bytes.size(); ++i) check = (check << 8) | bytes[i];
  bytes.resize(payload);
  if (CheckValue(version, bytes) != check) return CodeFault::Damaged;

  BitReader r(bytes, payload);
  CodedResult result;
  const bool withFirstAnswers = r.Get(bits::kFirstAnswers) != 0;
  // The second and fourth versions carry a shaped set.
  const bool shaped = version == 2 || version == kShapedCodeVersion;
  if (shaped) {
    result.setDigest = static_cast<std::uint32_t>(r.Get(bits::kDigest));
    result.turn = r.GetSized(bits::kSeedLength, 64);
  }
  const int kinds = result.setDigest ? 0 : r.GetInt(bits::kKinds);
  for (int i = 0; i < kinds && !r.Failed(); ++i) {
    const int k = r.GetInt(bits::kKinds);
    if (k >= static_cast<int>(kAllKinds.size())) r.Fail();
    result.kinds.push_back(static_cast<ExerciseKind>(k));
  }
  result.number = r.GetInt(bits::kNumber) + 1;
  if (Credited(version) && r.Get(bits::kCreditGiven) != 0) {
    const int credit = r.GetInt(bits::kCredit);
    // The usual half is written as no credit at all: written out, it is a second way to say it.
    if (credit == static_cast<int>(HintCredit::Half) || credit > static_cast<int>(HintCredit::None)) r.Fail();
    result.credit = static_cast<HintCredit>(credit);
  }
  result.seed = r.GetSized(bits::kSeedLength, 64);
  result.seconds = static_cast<int>(r.GetSized(bits::kSecondsLength, BitLength(kMostCodedSeconds)));
  const int nameCharacters = r.GetInt(bits::kNameLength);
  for (int i = 0; i < nameCharacters && !r.Failed(); ++i) {
    const auto c = static_cast<std::uint32_t>(r.Get(bits::kNameCharacter));
    if (c < 0x80) {
      result.name += static_cast<char>(c);
    } else {
      result.name += static_cast<char>(0xC0 | (c >> 6));
      result.name += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  for (int i = 0; i < result.number && !r.Failed(); ++i) {
    const int kind = r.GetInt(bits::kKinds);
    const int outcome = r.GetInt(bits::kOutcome);
    if (kind >= static_cast<int>(kAllKinds.size()) || outcome > static_cast<int>(Outcome::Wrong)) {
      r.Fail();
      break;
    }
    CodedTask t;
    t.kind = static_cast<ExerciseKind>(kind);
    t.outcome = static_cast<Outcome>(outcome);
    if (withFirstAnswers && AnsweredTwice(t.kind, t.outcome, version)) t.firstAnswer = GetAnswer(r, t.kind);
    t.answer = GetAnswer(r, t.kind);
    result.tasks.push_back(t);
  }
  if (r.Failed() || !r.AtPadding() || !Codable(result, version)) return CodeFault::Damaged;
  // A set with no task answered twice has no first answers to leave out: its flag is 1, as the
  // writer puts it, so that the result has one code only.
  const bool anyTwice = std::any_of(result.tasks.begin(), result.tasks.end(), [version](const CodedTask& t) {
    return AnsweredTwice(t.kind, t.outcome, version);
  });
  if (!withFirstAnswers && !anyTwice) return CodeFault::Damaged;
  return result;
}

std::string_view Describe(CodeFault fault) {
  switch (fault) {
    case CodeFault::Foreign: return words::teacher::kForeignCode;
    case CodeFault::Newer: return words::teacher::kNewerCode;
    case CodeFault::Damaged: return words::teacher::kDamagedCode;
    case CodeFault::TooLong: return words::teacher::kTooLongCode;
  }
  return "";
}

}  // namespace vortana::desafios
