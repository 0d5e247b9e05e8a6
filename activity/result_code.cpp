// The result code, written and read. The text is "VT", the version as one digit of the code's
// alphabet, then the payload and its check value in that alphabet, five bits a character. The
// alphabet is 0-9 and the capitals without I, L, O and U: a QR code holds it in its alphanumeric
// mode, and no two characters look alike when a teacher types a code by hand.
#include "activity/result_code.hpp"

#include <array>
#include <cstddef>

namespace vortana::activity {
namespace {

constexpr std::string_view kPrefix = "VT";
constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int kNameBytes = 4 * kMostNameCharacters;  // the longest UTF-8 of 24 characters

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
    int length = 0;
    while (length < 64 && (value >> length) != 0) ++length;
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

// The fields of an answer of each kind, and their widths.
constexpr int kEndBits = 5;
constexpr int kCountBits = 10;
constexpr int kHighestA = 26;
constexpr int kHighestB = 18;

bool UsesEnds(CodedKind k) { return k == CodedKind::Build || k == CodedKind::Find || k == CodedKind::Choose; }

constexpr int AnswersOf(CodedOutcome o) { return o == CodedOutcome::First ? 1 : 2; }

bool AnswerInRange(CodedKind kind, const CodedAnswer& a) {
  if (UsesEnds(kind)) {
    for (const int v : {a.A1, a.A2}) if (v < 0 || v > kHighestA) return false;
    for (const int v : {a.B1, a.B2}) if (v < 0 || v > kHighestB) return false;
    return true;
  }
  if (kind == CodedKind::Count) return a.count >= 0 && a.count <= kHighestCount;
  return true;
}

void PutAnswer(BitWriter& w, CodedKind kind, const CodedAnswer& a) {
  if (UsesEnds(kind)) {
    for (const int v : {a.A1, a.A2, a.B1, a.B2}) w.Put(static_cast<std::uint64_t>(v), kEndBits);
  } else if (kind == CodedKind::Member) {
    w.Put(a.yes ? 1 : 0, 1);
  } else {
    w.Put(static_cast<std::uint64_t>(a.count), kCountBits);
  }
}

CodedAnswer GetAnswer(BitReader& r, CodedKind kind) {
  CodedAnswer a;
  if (UsesEnds(kind)) {
    a.A1 = r.GetInt(kEndBits);
    a.A2 = r.GetInt(kEndBits);
    a.B1 = r.GetInt(kEndBits);
    a.B2 = r.GetInt(kEndBits);
  } else if (kind == CodedKind::Member) {
    a.yes = r.Get(1) != 0;
  } else {
    a.count = r.GetInt(kCountBits);
  }
  if (!AnswerInRange(kind, a)) r.Fail();
  return a;
}

// Whether `result` holds only what the code can carry.
bool Codable(const CodedResult& result) {
  if (result.kinds == 0 || result.kinds >= (1u << kCodedKinds)) return false;
  if (result.number < 1 || result.number > kMostCodedTasks) return false;
  if (static_cast<int>(result.tasks.size()) != result.number) return false;
  if (result.seconds < 0 || result.seconds > kMostCodedSeconds) return false;
  if (CheckName(result.name)) return false;
  for (const CodedTask& t : result.tasks) {
    if (((result.kinds >> static_cast<int>(t.kind)) & 1u) == 0) return false;
    if (static_cast<int>(t.answers.size()) != AnswersOf(t.outcome)) return false;
    for (const CodedAnswer& a : t.answers) if (!AnswerInRange(t.kind, a)) return false;
  }
  return true;
}

}  // namespace

std::optional<NameFault> CheckName(std::string_view name) {
  int characters = 0;
  for (std::size_t i = 0; i < name.size(); ++characters) {
    const auto lead = static_cast<unsigned char>(name[i]);
    const int extra = lead < 0x80 ? 0 : lead >= 0xC2 && lead < 0xE0 ? 1 : lead >= 0xE0 && lead < 0xF0 ? 2
                      : lead >= 0xF0 && lead < 0xF5 ? 3 : -1;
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
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return NameFault::ControlCharacter;
    i += static_cast<std::size_t>(extra) + 1;
  }
  if (characters > kMostNameCharacters) return NameFault::TooLong;
  return std::nullopt;
}

std::optional<std::string> EncodeResultCode(const CodedResult& result) {
  if (!Codable(result)) return std::nullopt;
  BitWriter w;
  w.Put(result.kinds, kCodedKinds);
  w.Put(static_cast<std::uint64_t>(result.number - 1), 5);
  w.PutSized(result.seed, 7);
  w.PutSized(static_cast<std::uint64_t>(result.seconds), 5);
  w.Put(result.name.size(), 7);
  for (const char c : result.name) w.Put(static_cast<unsigned char>(c), 8);
  for (const CodedTask& t : result.tasks) {
    w.Put(static_cast<std::uint64_t>(t.kind), 3);
    w.Put(static_cast<std::uint64_t>(t.outcome), 2);
    for (const CodedAnswer& a : t.answers) PutAnswer(w, t.kind, a);
  }
  std::vector<std::uint8_t> bytes = w.Bytes();
  const std::uint32_t check = CheckValue(kCodeVersion, bytes);
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(check >> shift));

  std::string text(kPrefix);
  text += kAlphabet[kCodeVersion];
  // Five bits a character, the last one filled with zero bits.
  std::uint32_t buffer = 0;
  int held = 0;
  for (const std::uint8_t b : bytes) {
    buffer = (buffer << 8) | b;
    held += 8;
    while (held >= 5) {
      held -= 5;
      text += kAlphabet[(buffer >> held) & 31u];
    }
  }
  if (held > 0) text += kAlphabet[(buffer << (5 - held)) & 31u];
  if (static_cast<int>(text.size()) > kMostCodeCharacters) return std::nullopt;
  return text;
}

std::variant<CodedResult, CodeFault> DecodeResultCode(std::string_view text) {
  if (!text.starts_with(kPrefix) || text.size() <= kPrefix.size()) return CodeFault::Foreign;
  const int version = DigitOf(text[kPrefix.size()]);
  if (version < 1) return CodeFault::Foreign;
  if (version > kCodeVersion) return CodeFault::Newer;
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
  // The last character's unused bits are zero, and fewer than a byte's worth.
  if (held >= 5 || (buffer & ((1u << held) - 1u)) != 0 || bytes.size() < 5) return CodeFault::Damaged;
  const std::size_t payload = bytes.size() - 4;
  std::uint32_t check = 0;
  for (std::size_t i = payload; i < bytes.size(); ++i) check = (check << 8) | bytes[i];
  bytes.resize(payload);
  if (CheckValue(version, bytes) != check) return CodeFault::Damaged;

  BitReader r(bytes, payload);
  CodedResult result;
  result.kinds = static_cast<unsigned>(r.Get(kCodedKinds));
  result.number = r.GetInt(5) + 1;
  result.seed = r.GetSized(7, 64);
  result.seconds = static_cast<int>(r.GetSized(5, 17));
  const int nameBytes = r.GetInt(7);
  if (nameBytes > kNameBytes) r.Fail();
  for (int i = 0; i < nameBytes && !r.Failed(); ++i) result.name += static_cast<char>(r.Get(8));
  for (int i = 0; i < result.number && !r.Failed(); ++i) {
    CodedTask t;
    const int kind = r.GetInt(3);
    const int outcome = r.GetInt(2);
    if (kind >= kCodedKinds || outcome > static_cast<int>(CodedOutcome::Wrong)) {
      r.Fail();
      break;
    }
    t.kind = static_cast<CodedKind>(kind);
    t.outcome = static_cast<CodedOutcome>(outcome);
    for (int k = 0; k < AnswersOf(t.outcome); ++k) t.answers.push_back(GetAnswer(r, t.kind));
    result.tasks.push_back(std::move(t));
  }
  if (r.Failed() || !r.AtPadding() || !Codable(result)) return CodeFault::Damaged;
  return result;
}

std::string_view Describe(CodeFault fault) {
  switch (fault) {
    case CodeFault::Foreign: return "Este código não é de um resultado do Vortana.";
    case CodeFault::Newer: return "Este código é de uma versão mais nova do Vortana: atualize esta página.";
    case CodeFault::Damaged: return "Código danificado ou alterado: leia de novo.";
    case CodeFault::TooLong: return "Código longo demais: não é um resultado do Vortana.";
  }
  return "";
}

}  // namespace vortana::activity
