// The result code: what it carries comes back the same, and what is not one of its codes (a
// misread, an altered or a foreign code, one of a newer version, too long a text) is refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "desafios/result_code.hpp"

namespace vortana::desafios {
namespace {

Answer Ends(int a1, int a2, int b1, int b2) { return {{a1, a2, b1, b2}, false, 0}; }
Answer Yes(bool yes) { return {{}, yes, 0}; }
Answer Counted(int n) { return {{}, false, n}; }

using enum ExerciseKind;
using enum Outcome;

// A set of six tasks of every kind, as a pupil may end it.
CodedResult ClassSet() {
  CodedResult r;
  r.kinds = {Count, Build, Find, Member, Choose};
  r.number = 6;
  r.seed = 42;
  r.seconds = 317;
  r.name = "Ana Luíza";
  r.tasks = {
      {Build, First, Ends(2, 7, 3, 9), std::nullopt},
      {Find, AfterHint, Ends(2, 7, 3, 9), Ends(3, 9, 2, 7)},
      {Member, Wrong, Yes(false), Yes(true)},
      {Count, AfterHint, Counted(24), Counted(30)},
      {Choose, First, Ends(0, 26, 0, 18), std::nullopt},
      {Count, Wrong, Counted(kHighestCount), Counted(0)},
  };
  return r;
}

// The most the code holds with every first answer: 13 tasks of the longest kind, each answered
// twice, under a name of 24 letters, with the largest seed and time.
CodedResult Longest() {
  CodedResult r;
  r.kinds = {Build};
  r.name = std::string(24, 'a');
  r.seed = UINT64_MAX;
  r.seconds = kMostCodedSeconds;
  r.number = 13;
  r.tasks.assign(13, {Build, Wrong, Ends(26, 26, 18, 18), Ends(26, 26, 18, 18)});
  return r;
}

std::string CodeOf(const CodedResult& r) {
  const std::optional<std::string> code = EncodeResultCode(r);
  EXPECT_TRUE(code.has_value());
  return code.value_or("");
}

std::variant<CodedResult, CodeFault> Decoded(std::string_view text) { return DecodeResultCode(text); }

TEST(ResultCode, ReadsBackWhatItCarries) {
  std::vector<CodedResult> cases;
  cases.push_back(ClassSet());
  CodedResult one;  // the smallest: one task, no name, seed 0, no time
  one.kinds = {Member};
  one.number = 1;
  one.tasks = {{Member, First, Yes(false), std::nullopt}};
  cases.push_back(one);
  CodedResult widest = one;  // the largest numbers and a name of 24 characters, accents included
  widest.kinds = {Count};
  widest.seed = UINT64_MAX;
  widest.seconds = kMostCodedSeconds;
  widest.name = "Çãéíóúâêô àõ 0123456789-";
  widest.tasks = {{Count, Wrong, Counted(kHighestCount), Counted(1)}};
  cases.push_back(widest);
  CodedResult latin = one;  // the first and last characters a name may hold
  latin.name = " ~\u00A0\u00FF";
  cases.push_back(latin);
  // The longest set the program gives, with the largest numbers and name: it fits, its first
  // answers left out.
  CodedResult twenty = ClassSet();
  twenty.number = kMostTasks;
  twenty.seed = UINT64_MAX;
  twenty.seconds = kMostCodedSeconds;
  twenty.name = "ãããããããããããããããããããããããã";
  twenty.tasks.assign(kMostTasks, {Build, Wrong, Ends(26, 26, 18, 18), std::nullopt});
  for (CodedTask& t : twenty.tasks) t.firstAnswer.reset();
  EXPECT_EQ(CodeOf(twenty).size(), 173U);  // as docs/result-code.md says
  cases.push_back(twenty);
  cases.push_back(Longest());

  for (const CodedResult& r : cases) {
    const std::string code = CodeOf(r);
    SCOPED_TRACE(code);
    EXPECT_LE(static_cast<int>(code.size()), kMostCodeCharacters);
    EXPECT_EQ(code.find_first_not_of("0123456789ABCDEFGHJKMNPQRSTVWXYZ"), std::string::npos);
    EXPECT_TRUE(code.starts_with("VT1"));
    const auto back = Decoded(code);
    ASSERT_TRUE(std::holds_alternative<CodedResult>(back));
    EXPECT_EQ(std::get<CodedResult>(back), r);
  }
}

TEST(ResultCode, IsShortForAUsualSet) {
  // Six tasks, half of them answered twice, a first name: a small QR code.
  EXPECT_LE(CodeOf(ClassSet()).size(), 70U);
}

TEST(ResultCode, RefusesEveryChangeOfOneCharacterAndOtherDamage) {
  const std::string code = CodeOf(ClassSet());
  const std::string alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
  // From the first payload character on, every other character in every place.
  for (std::size_t i = 3; i < code.size(); ++i) {
    for (const char c : alphabet) {
      if (c == code[i]) continue;
      std::string changed = code;
      changed[i] = c;
      const auto read = Decoded(changed);
      ASSERT_TRUE(std::holds_alternative<CodeFault>(read)) << changed;
      EXPECT_EQ(std::get<CodeFault>(read), CodeFault::Damaged) << changed;
    }
  }
  struct Case {
    const char* what;
    std::string text;
  };
  std::string swapped = code;
  std::swap(swapped[10], swapped[11]);
  std::string lower = code;
  const std::size_t letter = lower.find_first_of("ABCDEFGHJKMNPQRSTVWXYZ", 3);
  lower[letter] = static_cast<char>(lower[letter] - 'A' + 'a');
  const Case cases[] = {
      {"the last character lost", code.substr(0, code.size() - 1)},
      {"half of it", code.substr(0, code.size() / 2)},
      {"a character more", code + "0"},
      {"the code twice", code + code.substr(3)},
      {"two neighbours swapped", swapped},
      {"a blank inside", code.substr(0, 8) + " " + code.substr(8)},
      {"a letter the alphabet leaves out", code.substr(0, 8) + "O" + code.substr(9)},
      {"a small letter", lower},
      {"no payload", "VT1"},
      {"only a check value", "VT1" + code.substr(code.size() - 7)},
  };
  for (const Case& c : cases) {
    if (c.text == code) continue;
    const auto read = Decoded(c.text);
    ASSERT_TRUE(std::holds_alternative<CodeFault>(read)) << c.what;
    EXPECT_EQ(std::get<CodeFault>(read), CodeFault::Damaged) << c.what << ": " << c.text;
  }
}

TEST(ResultCode, TellsForeignNewerAndTooLongCodesApart) {
  const std::string code = CodeOf(ClassSet());
  struct Case {
    std::string text;
    CodeFault fault;
  };
  const Case cases[] = {
      {"", CodeFault::Foreign},
      {"VT", CodeFault::Foreign},
      {"https://example.org/?seed=42", CodeFault::Foreign},
      {"WIFI:S:escola;T:WPA;P:segredo;;", CodeFault::Foreign},
      {"vt" + code.substr(2), CodeFault::Foreign},
      {"VT0" + code.substr(3), CodeFault::Foreign},
      {"VT-" + code.substr(3), CodeFault::Foreign},
      {"XY" + code.substr(2), CodeFault::Foreign},
      // A newer version is named as such whatever follows: its layout may be another one.
      {"VT3" + code.substr(3), CodeFault::Newer},
      {"VTZ", CodeFault::Newer},
      {"VT9" + std::string(300, 'Q'), CodeFault::Newer},
      {"VT1" + std::string(kMostCodeCharacters - 2, '0'), CodeFault::TooLong},
  };
  for (const Case& c : cases) {
    const auto read = Decoded(c.text);
    ASSERT_TRUE(std::holds_alternative<CodeFault>(read)) << c.text;
    EXPECT_EQ(std::get<CodeFault>(read), c.fault) << c.text;
    EXPECT_FALSE(Describe(c.fault).empty());
  }
}

TEST(ResultCode, WritesNothingItCouldNotReadBack) {
  struct Case {
    const char* what;
    void (*change)(CodedResult&);
  };
  const Case cases[] = {
      {"no kinds", [](CodedResult& r) { r.kinds.clear(); }},
      {"a kind twice", [](CodedResult& r) { r.kinds = {Count, Build, Find, Member, Choose, Count}; }},
      {"a kind outside the set",
       [](CodedResult& r) {
         r.kinds = {Count, Build, Find, Member};
       }},
      {"fewer tasks than the number", [](CodedResult& r) { r.number = 7; }},
      {"no tasks",
       [](CodedResult& r) {
         r.number = 0;
         r.tasks.clear();
       }},
      {"a negative time", [](CodedResult& r) { r.seconds = -1; }},
      {"too long a time", [](CodedResult& r) { r.seconds = kMostCodedSeconds + 1; }},
      {"A past 26", [](CodedResult& r) { r.tasks[0].answer.intervals.A2 = 27; }},
      {"B past 18", [](CodedResult& r) { r.tasks[0].answer.intervals.B1 = 19; }},
      {"a negative end", [](CodedResult& r) { r.tasks[4].answer.intervals.A1 = -1; }},
      {"a first answer out of range", [](CodedResult& r) { r.tasks[1].firstAnswer->intervals.B2 = 19; }},
      {"too high a count", [](CodedResult& r) { r.tasks[3].answer.count = kHighestCount + 1; }},
      {"a first answer of a task right at once", [](CodedResult& r) { r.tasks[0].firstAnswer = Ends(1, 2, 3, 4); }},
      {"a name of 25 characters", [](CodedResult& r) { r.name = std::string(25, 'a'); }},
      {"a task more than the longest code holds",
       [](CodedResult& r) {
         r = Longest();
         for (CodedTask& t : r.tasks) t.firstAnswer.reset();
         r.number = kMostCodedTasks;
         r.tasks.resize(kMostCodedTasks, r.tasks.back());
       }},
  };
  for (const Case& c : cases) {
    CodedResult r = ClassSet();
    c.change(r);
    EXPECT_FALSE(EncodeResultCode(r).has_value()) << c.what;
  }
}

// `code` with its payload changed by `change` and sealed again with a right check value, as
// anyone can: the check value is public and has no key.
std::string Resealed(const std::string& code, void (*change)(std::vector<std::uint8_t>&)) {
  const std::string alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
  std::vector<std::uint8_t> bytes;
  std::uint32_t buffer = 0;
  int held = 0;
  for (const char c : code.substr(3)) {
    buffer = (buffer << 5) | static_cast<std::uint32_t>(alphabet.find(c));
    if ((held += 5) >= 8) bytes.push_back(static_cast<std::uint8_t>(buffer >> (held -= 8)));
  }
  bytes.resize(bytes.size() - 4);
  change(bytes);
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i <= bytes.size(); ++i) {
    crc ^= i == 0 ? 1u : bytes[i - 1];  // the version's byte first
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  crc = ~crc;
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(crc >> shift));
  std::string text = "VT1";
  buffer = 0;
  held = 0;
  for (const std::uint8_t b : bytes) {
    buffer = (buffer << 8) | b;
    for (held += 8; held >= 5;) text += alphabet[(buffer >> (held -= 5)) & 31u];
  }
  if (held > 0) text += alphabet[(buffer << (5 - held)) & 31u];
  return text;
}

TEST(ResultCode, GivesEachResultOneCode) {
  // With no task answered twice there is no first answer to leave out: the flag that says the
  // first answers are there is 1, and the same result with the flag 0 is refused.
  CodedResult once = ClassSet();
  for (CodedTask& t : once.tasks) {
    t.outcome = First;
    t.firstAnswer.reset();
  }
  const std::string code = CodeOf(once);
  const auto flagged = [](std::vector<std::uint8_t>& b) { b[0] = static_cast<std::uint8_t>(b[0] | 0x80u); };
  const auto unflagged = [](std::vector<std::uint8_t>& b) { b[0] = static_cast<std::uint8_t>(b[0] & 0x7Fu); };
  EXPECT_EQ(Resealed(code, flagged), code);
  const auto read = Decoded(Resealed(code, unflagged));
  ASSERT_TRUE(std::holds_alternative<CodeFault>(read));
  EXPECT_EQ(std::get<CodeFault>(read), CodeFault::Damaged);
  // A set with a task answered twice and the first answers left out is still read.
  CodedResult without = ClassSet();
  without.tasks[3].firstAnswer.reset();
  EXPECT_TRUE(std::holds_alternative<CodedResult>(Decoded(CodeOf(without))));
}

TEST(ResultCode, LeavesEveryFirstAnswerOutWhenOneIsUnknownOrThereIsNoRoom) {
  CodedResult unknown = ClassSet();
  unknown.tasks[3].firstAnswer.reset();
  CodedResult crowded = Longest();
  crowded.number = 14;
  crowded.tasks.push_back(crowded.tasks.back());
  for (CodedResult r : {unknown, crowded}) {
    const auto back = Decoded(CodeOf(r));
    ASSERT_TRUE(std::holds_alternative<CodedResult>(back));
    for (CodedTask& t : r.tasks) t.firstAnswer.reset();
    EXPECT_EQ(std::get<CodedResult>(back), r);
  }
}

TEST(ResultCode, TakesAFinishedSetFromItsRecords) {
  SetResult set;
  set.set.n = 3;
  set.set.kinds = {Member, Count, Choose};
  set.seed = 77;
  set.ms = 61499;
  // Members the kind does not answer with are not carried.
  set.records = {{Member, {{1, 2, 3, 4}, true, 9}, 1, First, 1000},
                 {Count, {{5, 6, 7, 8}, true, 24}, 2, AfterHint, 2000},
                 {Choose, {{1, 9, 2, 6}, true, 5}, 2, Wrong, 3000}};
  const std::vector<std::optional<Answer>> firsts{std::nullopt, Counted(30), std::nullopt};
  const CodedResult coded = CodedResultOf(set, firsts, "Rui");
  const CodedResult expected{{Member, Count, Choose},
                             3,
                             77,
                             61,
                             "Rui",
                             {{Member, First, Yes(true), std::nullopt},
                              {Count, AfterHint, Counted(24), Counted(30)},
                              {Choose, Wrong, Ends(1, 9, 2, 6), std::nullopt}}};
  EXPECT_EQ(coded, expected);
  set.ms = 1000LL * 1000 * 1000;
  EXPECT_EQ(CodedResultOf(set, firsts, "").seconds, kMostCodedSeconds);
}

TEST(ResultName, AllowsTwentyFourCharactersOfText) {
  struct Case {
    std::string name;
    std::optional<NameFault> fault;
  };
  const Case cases[] = {
      {"", std::nullopt},
      {"17", std::nullopt},
      {" João ", std::nullopt},  // kept as typed
      {std::string(24, 'x'), std::nullopt},
      {std::string(25, 'x'), NameFault::TooLong},
      {"ãããããããããããããããããããããããã", std::nullopt},  // 24 characters in 48 bytes
      {"ããããããããããããããããããããããããã", NameFault::TooLong},
      {"Ana\tLuíza", NameFault::Character},
      {"Ana\n", NameFault::Character},
      {"A\x7F", NameFault::Character},
      {"A\xC2\x85", NameFault::Character},  // U+0085, a control of Latin-1
      {"Zoë Øster", std::nullopt},
      {"Ŀuis", NameFault::Character},              // U+013F, past U+00FF
      {"\xF0\x9F\x99\x82", NameFault::Character},  // an emoji
      {"\xC3", NameFault::NotText},                // a character cut short
      {"\xC3(", NameFault::NotText},
      {"\xC0\xAF", NameFault::NotText},          // an overlong '/'
      {"\xED\xA0\x80", NameFault::NotText},      // half of a UTF-16 pair
      {"\xF4\x90\x80\x80", NameFault::NotText},  // past U+10FFFF
      {"\xFF", NameFault::NotText},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckName(c.name), c.fault) << c.name;
}

}  // namespace
}  // namespace vortana::desafios
