// Key scripts as a stream of tokens: a reader that turns text into script steps one token at a
// time, holding no more than the token it reads, from memory, a file or standard input.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/keys.hpp"

namespace vortana::gfx {

// One token of a key script: a key, or a stretch of polls that find nothing.
struct ScriptStep {
  Key key{};
  long long idlePolls = 0;  // > 0 for an idle step
};

// The most polls one idle:N token may ask for.
inline constexpr long long kMaxIdlePolls = 1'000'000'000'000;

// A token that is not part of the script language, with where it stands.
struct ScriptError : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

// The script's text could not be read (an I/O error, a folder instead of a file).
struct ScriptReadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads blank-separated tokens: enter, esc, space, up, down, left, right, f1..f10, any single
// printable character, idle:N (the next N polls find nothing, N up to kMaxIdlePolls), and, at
// the start of the script only, in any order and each at most once, seed:N (the script's seed
// for the random points), preset:PARTS (its start values, the parts of a preset joined by
// commas, as in preset:A=3;13,B=1;12,cor=13) and desafios:PARTS (a set of exercises instead of
// the activity, the parts of a set joined by slashes, as in desafios:n=2/tipos=monte,conte/seed=4).
// A UTF-8 byte-order mark at the very start is skipped. Errors name the token, the source and
// the line and column.
class KeyScriptReader {
 public:
  // `source` names the text in messages ("--keys", a file name). Reads the leading tokens at
  // once, so that the seed and the preset are known before the first step is asked for.
  KeyScriptReader(std::streambuf& in, std::string source);

  // The seed of a leading seed:N token.
  std::optional<std::uint64_t> Seed() const { return seed_; }
  // The parts of a leading preset:PARTS token, separated by blanks as a preset is written
  // ("A=3;13 B=1;12"). The reader knows only their shape; the caller reads their values.
  const std::optional<std::string>& Preset() const { return preset_.parts; }
  // Refuses the preset token with `why`, naming it and where it stands, as every script error.
  [[noreturn]] void FailPreset(std::string_view why) const { preset_.Fail(source_, why); }
  // The parts of a leading desafios:PARTS token, separated by blanks as a set is written
  // ("n=2 tipos=monte,conte"); the caller reads their values.
  const std::optional<std::string>& Set() const { return set_.parts; }
  [[noreturn]] void FailSet(std::string_view why) const { set_.Fail(source_, why); }
  // The next step; nothing when the script is used up. Throws ScriptError or ScriptReadError.
  std::optional<ScriptStep> Next();

 private:
  // Reads the next token into token_; false at the end of the text.
  bool ReadToken();
  [[noreturn]] void Fail(std::string_view what) const;
  // Reads the leading seed:N, preset:PARTS and desafios:PARTS tokens, if any.
  void ReadLeadingTokens();

  // A leading token that carries parts joined by one character, as written and where it stands.
  struct PartsToken {
    std::optional<std::string> parts;  // joined by blanks
    std::string token;
    long long line = 0;
    long long column = 0;
    [[noreturn]] void Fail(const std::string& source, std::string_view why) const;
  };
  // Reads token_ into `into` as the parts joined by `joiner`; `example` shows the form.
  void ReadPartsToken(PartsToken& into, std::string_view prefix, char joiner, std::string_view example);

  std::streambuf& in_;
  std::string source_;
  std::string token_;
  bool pending_ = false;  // token_ holds a token read ahead and not yet played
  long long line_ = 1;
  long long column_ = 0;  // of the last character read
  bool atStart_ = true;   // nothing but the start of a byte-order mark read yet
  long long tokenLine_ = 0;
  long long tokenColumn_ = 0;
  std::optional<std::uint64_t> seed_;
  PartsToken preset_;
  PartsToken set_;
};

// The token that carries a preset's parts ("A=3;13 B=1;12"): "preset:A=3;13,B=1;12".
std::string PresetToken(std::string_view preset);
// The token that carries a set's parts ("n=2 tipos=monte,conte"): "desafios:n=2/tipos=monte,conte".
std::string SetToken(std::string_view set);

// The whole of a short script in memory, for tests and tools that build scripts as they go. A
// seed:N, preset:PARTS or desafios:PARTS token is refused: there is no program here for it to
// seed or start.
std::vector<ScriptStep> ParseKeyScript(std::string_view tokens);

// A read-only stream over text in memory that stays where it is (no copy is made).
class TextBuf : public std::streambuf {
 public:
  explicit TextBuf(std::string_view text);
};

// A stream over an open file descriptor, read in blocks; ScriptReadError on a read error.
class FdBuf : public std::streambuf {
 public:
  FdBuf(int fd, std::string name);

 protected:
  int_type underflow() override;

 private:
  int fd_;
  std::string name_;
  char buffer_[1 << 16];
};

}  // namespace vortana::gfx
