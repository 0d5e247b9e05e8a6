// The streaming key-script reader and the two streams it reads from.
#include "gfx/headless/key_script.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "text/plain_text.hpp"

namespace vortana::gfx {
namespace {

// No valid token is longer than this ("seed:" and twenty digits, a preset with all three parts
// is 29), but for a set of exercises, whose records of tasks done make it longer; a longer run
// of non-blank bytes is refused before it can fill memory.
constexpr std::size_t kMaxTokenLength = 32;
constexpr std::size_t kMaxSetTokenLength = 1024;

bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

ScriptError ErrorAt(const std::string& source, long long line, long long column, std::string_view token,
                    std::string_view what) {
  std::string where = text::ShownOnTerminal(source) + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
  return ScriptError(where + "bad key script token '" + text::ShownOnTerminal(token, kMaxTokenLength) +
                     "': " + std::string(what));
}

constexpr std::string_view kPresetPrefix = "preset:";
constexpr std::string_view kSetPrefix = "desafios:";

// The token `prefix` + the blank-separated parts of `text` joined by `joiner`.
std::string JoinedToken(std::string_view prefix, std::string_view text, char joiner) {
  std::string token(prefix);
  bool between = false;  // blanks after a part: a joiner, if another part follows
  for (const char c : text) {
    if (IsBlank(c)) {
      // Blanks before the first part add no joiner, and trailing ones are dropped because no part
      // follows. So " A=3;13  cor=13 " with the preset prefix gives "preset:A=3;13,cor=13". A
      // blank text gives the bare prefix, which ReadPartsToken refuses.
      between = token.size() > prefix.size();
      continue;
    }
    if (between) token += joiner;
    between = false;
    token += c;
  }
  return token;
}

// What an editor may put at the start of a text saved as UTF-8; it is no part of the script.
constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

}  // namespace

KeyScriptReader::KeyScriptReader(std::streambuf& in, std::string source) : in_(in), source_(std::move(source)) {
  // The extra byte is needed because ReadToken appends a byte before it checks the length, so a
  // set token can reach 1025 bytes before it is refused.
  token_.reserve(kMaxSetTokenLength + 1);  // the one allocation a script makes
  // The leading tokens are read during construction, so their values are known before the first
  // Next(), and a malformed one throws from here.
  ReadLeadingTokens();
}

void KeyScriptReader::ReadLeadingTokens() {
  // The first token that is none of these stays in `token_` with `pending_` true, and Next() takes
  // it from there instead of reading on. At the end of the input `pending_` is false.
  for (pending_ = ReadToken(); pending_; pending_ = ReadToken()) {
    if (token_.starts_with("seed:")) {
      if (seed_) Fail("a script has one seed:N");
      seed_ = text::ReadWholeNumber<std::uint64_t>(std::string_view(token_).substr(5));
      if (!seed_) Fail("seed needs a whole number from 0 to 18446744073709551615, as in seed:42");
    } else if (token_.starts_with(kPresetPrefix)) {
      ReadPartsToken(preset_, kPresetPrefix, ',',
                     "its parts A=N;N, B=N;N and cor=N joined by commas, as in preset:A=3;13,B=1;12,cor=13");
    } else if (token_.starts_with(kSetPrefix)) {
      ReadPartsToken(set_, kSetPrefix, '/',
                     "the parts of a set joined by slashes, as in desafios:n=8/tipos=monte,conte/seed=42");
    } else {
      return;
    }
  }
}

void KeyScriptReader::ReadPartsToken(PartsToken& into, std::string_view prefix, char joiner, std::string_view example) {
  const std::string_view name = prefix.substr(0, prefix.size() - 1);
  if (into.parts) Fail("a script has one " + std::string(name) + ":PARTS");
  // The token and its place are copied because the next ReadToken overwrites them, while
  // PartsToken::Fail may need them later to report an error in the parts.
  into.token = token_;
  into.line = tokenLine_;
  into.column = tokenColumn_;
  // One joiner between two parts.
  std::string parts = token_.substr(prefix.size());
  const std::string twice(2, joiner);
  // Empty parts are refused here, so "preset:,cor=13", "preset:cor=13," and
  // "preset:A=3;13,,cor=13" all fail.
  if (parts.empty() || parts.front() == joiner || parts.back() == joiner || parts.find(twice) != std::string::npos) {
    Fail(std::string(name) + " needs " + std::string(example));
  }
  // This undoes the joining of JoinedToken: "A=3;13,cor=13" is stored as "A=3;13 cor=13".
  for (char& c : parts) {
    if (c == joiner) c = ' ';
  }
  into.parts = std::move(parts);
}

void KeyScriptReader::PartsToken::Fail(const std::string& source, std::string_view why) const {
  throw ErrorAt(source, line, column, token, why);
}

std::string PresetToken(std::string_view preset) { return JoinedToken(kPresetPrefix, preset, ','); }

std::string SetToken(std::string_view set) { return JoinedToken(kSetPrefix, set, '/'); }

// Skips blanks, then gathers bytes up to the next blank or the end of the input. The result is
// left in `token_`, replacing the previous token; false means that only blanks were left. A last
// token needs no blank after it.
bool KeyScriptReader::ReadToken() {
  token_.clear();
  for (;;) {
    const int c = in_.sbumpc();
    if (c == std::char_traits<char>::eof()) return !token_.empty();
    // Columns count bytes, not characters, so a UTF-8 letter of two bytes moves the column by two.
    ++column_;
    if (IsBlank(c)) {
      atStart_ = false;
      if (c == '\n') {
        ++line_;
        column_ = 0;
      }
      if (!token_.empty()) return true;
      continue;
    }
    if (token_.empty()) {
      tokenLine_ = line_;
      tokenColumn_ = column_;
    }
    token_ += static_cast<char>(c);
    if (atStart_) {
      // Stays true only while the bytes so far could still be the mark; an ordinary first letter
      // clears it at once.
      atStart_ = kByteOrderMark.starts_with(token_);
      if (token_ == kByteOrderMark) {  // the text begins after it
        token_.clear();
        // The mark takes up no columns, so the byte after it is column 1.
        column_ = 0;
        atStart_ = false;
        continue;
      }
    }
    // The set prefix is complete after 9 bytes, well before the limit of 32, so the longer limit
    // applies in time.
    if (token_.size() > (token_.starts_with(kSetPrefix) ? kMaxSetTokenLength : kMaxTokenLength)) Fail("token too long");
  }
}

void KeyScriptReader::Fail(std::string_view what) const {
  throw ErrorAt(source_, tokenLine_, tokenColumn_, token_, what);
}

std::optional<ScriptStep> KeyScriptReader::Next() {
  for (;;) {
    if (!pending_ && !ReadToken()) return std::nullopt;
    pending_ = false;
    if (token_.starts_with("idle:")) {
      const std::optional<long long> n = text::ReadWholeNumber<long long>(std::string_view(token_).substr(5));
      if (!n || *n < 0 || *n > kMaxIdlePolls) {
        Fail("idle needs a whole number of polls from 0 to " + std::to_string(kMaxIdlePolls) + ", as in idle:100");
      }
      // A step with 0 idle polls means a key, so idle:0 must be skipped here; returned as a step,
      // it would deliver an empty key.
      if (*n == 0) continue;
      return ScriptStep{{}, *n};
    }
    if (token_.starts_with("seed:") || token_.starts_with(kPresetPrefix)) {
      Fail("seed:N and preset:PARTS may only stand at the start of a script, before its keys");
    }
    if (token_.starts_with(kSetPrefix)) Fail("desafios:PARTS may only stand at the start of a script, before its keys");
    const std::optional<Key> key = KeyNamed(token_);
    if (!key) Fail("not a key name (enter esc space up down left right f1..f10, one printable ASCII character)");
    return ScriptStep{*key, 0};
  }
}

std::vector<ScriptStep> ParseKeyScript(std::string_view tokens) {
  // The buffer points into `tokens` and copies nothing, so the characters must stay in place until
  // the loop below has read them all.
  TextBuf text(tokens);
  KeyScriptReader reader(text, "key script");
  // The returned steps have no room for a seed, preset or set, so each is refused rather than
  // silently dropped.
  if (reader.Seed()) throw ScriptError("a seed:N token needs a program to seed; it has none here");
  if (reader.Preset()) throw ScriptError("a preset:PARTS token needs a program to start; it has none here");
  if (reader.Set()) throw ScriptError("a desafios:PARTS token needs a program to start; it has none here");
  std::vector<ScriptStep> steps;
  while (const std::optional<ScriptStep> step = reader.Next()) steps.push_back(*step);
  return steps;
}

TextBuf::TextBuf(std::string_view text) {
  // The get area is only ever read: nothing writes through these pointers.
  char* begin = const_cast<char*>(text.data());
  // The whole text is the get area from the start, so when it is used up the inherited underflow
  // reports the end.
  setg(begin, begin, begin + text.size());
}

FdBuf::FdBuf(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}

// Called when the buffer is used up. One read may return fewer bytes than asked for, which is
// enough to go on; a read interrupted by a signal is tried again, and other errors throw.
FdBuf::int_type FdBuf::underflow() {
  for (;;) {
    const ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
    if (n > 0) {
      setg(buffer_, buffer_, buffer_ + n);
      // The conversion keeps a byte of 0xFF distinct from the end-of-file value, which a plain
      // signed char would not.
      return traits_type::to_int_type(buffer_[0]);
    }
    if (n == 0) return traits_type::eof();
    if (errno != EINTR) throw ScriptReadError("cannot read key script " + name_ + ": " + std::strerror(errno));
  }
}

}  // namespace vortana::gfx
