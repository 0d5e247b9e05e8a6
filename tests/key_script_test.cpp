// The streaming key-script reader: tokens, the seed, preset and set tokens, where errors are, and
// streams that arrive in pieces.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/headless/headless_platform.hpp"
#include "gfx/headless/key_script.hpp"

namespace vortana::gfx {
namespace {

// Takes the remaining steps until Next gives none. A ScriptError from a bad token goes through to
// the caller, and the steps read so far are lost.
std::vector<ScriptStep> ReadAll(KeyScriptReader& reader) {
  std::vector<ScriptStep> steps;
  while (const std::optional<ScriptStep> step = reader.Next()) steps.push_back(*step);
  return steps;
}

// The message with which `text` is refused, or "" if it reads to its end. The reader is built
// inside the try, so errors in the leading tokens are caught as well as those met by Next.
std::string ErrorOf(std::string_view text) {
  TextBuf buffer(text);
  try {
    KeyScriptReader reader(buffer, "s.txt");
    ReadAll(reader);
  } catch (const ScriptError& e) {
    return e.what();
  }
  return "";
}

TEST(KeyScript, ReadsEveryKindOfToken) {
  // The tokens are parted by a newline, tab, blanks, CR LF, vertical tab and form feed. Seven
  // follow the seed, but idle:0 leaves no step, so six steps come out.
  TextBuf text("seed:42\n enter\tidle:3 idle:0 f10 x\r\nup\v\fright");
  KeyScriptReader reader(text, "s.txt");
  EXPECT_EQ(reader.Seed(), 42U);
  const std::vector<ScriptStep> steps = ReadAll(reader);
  ASSERT_EQ(steps.size(), 6U);
  EXPECT_EQ(steps[0].key, kEnterKey);
  EXPECT_EQ(steps[1].idlePolls, 3);
  EXPECT_EQ(steps[2].key, (Key{true, 68}));
  EXPECT_EQ(steps[3].key, (Key{false, 'x'}));
  EXPECT_EQ(steps[4].key, kUpKey);
  EXPECT_EQ(steps[5].key, kRightKey);
  // Asking again after the end is allowed and still gives nothing.
  EXPECT_FALSE(reader.Next());
}

TEST(KeyScript, NoSeedUnlessFirst) {
  // No steps are read here: Seed() has to answer from the start of the text, be it empty, blank or
  // a plain key.
  for (const char* text : {"", "   ", "enter seed", "idle:1"}) {
    TextBuf buffer(text);
    EXPECT_FALSE(KeyScriptReader(buffer, "s").Seed()) << text;
  }
  // 2^64 - 1, the largest value 64 bits hold. One more is refused, as ErrorsSayWhereAndWhy checks.
  TextBuf biggest("seed:18446744073709551615");
  EXPECT_EQ(KeyScriptReader(biggest, "s").Seed(), 18446744073709551615U);
}

TEST(KeyScript, LeadingTokensGiveTheSeedAndThePreset) {
  // Seed and preset may come in either order. The commas that hold a preset together as one token
  // come back as blanks, and neither leading token counts as a step.
  const struct {
    const char* text;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> preset;
    std::size_t steps;
  } cases[] = {
      {"preset:A=3;13,B=1;12,cor=13 enter", std::nullopt, "A=3;13 B=1;12 cor=13", 1},
      {"seed:4\npreset:cor=2 enter up", 4, "cor=2", 2},
      {"  preset:B=0;18\tseed:5", 5, "B=0;18", 0},
      // The reader knows the shape only: the values are read by whoever starts the program.
      {"preset:A=3;99,x=1", std::nullopt, "A=3;99 x=1", 0},
      {"enter", std::nullopt, std::nullopt, 1},
  };
  for (const auto& c : cases) {
    TextBuf text(c.text);
    KeyScriptReader reader(text, "s");
    EXPECT_EQ(reader.Seed(), c.seed) << c.text;
    EXPECT_EQ(reader.Preset(), c.preset) << c.text;
    EXPECT_EQ(ReadAll(reader).size(), c.steps) << c.text;
  }
  // A preset is written back as the token that reads as it.
  EXPECT_EQ(PresetToken("A=3;13 B=1;12 cor=13"), "preset:A=3;13,B=1;12,cor=13");
  // Outer blanks are dropped and a run of them between parts becomes one comma, since an empty
  // part would be refused on reading. The parts keep their order.
  EXPECT_EQ(PresetToken(" cor=2\t B=0;1 "), "preset:cor=2,B=0;1");
  // The longest preset fits a token.
  const std::string token = PresetToken("A=26;26 B=18;18 cor=15");
  // The token is 29 characters long; the plain token of 40 in ErrorsSayWhereAndWhy is too long.
  TextBuf longest(token);
  EXPECT_EQ(KeyScriptReader(longest, "s").Preset(), "A=26;26 B=18;18 cor=15");
}

TEST(KeyScript, APresetsValuesAreRefusedAtItsToken) {
  TextBuf text("seed:1\n   preset:A=3;99 enter jump");
  const KeyScriptReader reader(text, "s.txt");
  try {
    // The reader remembers where the preset stood, so whoever finds a bad value later can still
    // have it reported at that place.
    reader.FailPreset("A is out of range");
    ADD_FAILURE() << "no error";
  } catch (const ScriptError& e) {
    EXPECT_STREQ(e.what(), "s.txt:2:4: bad key script token 'preset:A=3;99': A is out of range");
  }
}

TEST(KeyScript, ErrorsSayWhereAndWhy) {
  // A needle is just the part of the message that matters for its case: the place, the reason or
  // the quoted token. Lines and columns count from 1. Unprintable bytes are quoted as \x and two
  // digits, and so is the backslash, so that a quoted token cannot be misread.
  const struct {
    const char* text;
    const char* needle;
  } cases[] = {
      {"enter\n  jump", "s.txt:2:3: bad key script token 'jump'"},
      {"enter seed:1", "s.txt:1:7: bad key script token 'seed:1': seed:N and preset:PARTS may only stand at the start"},
      {"seed:1 preset:cor=2 seed:2", "s.txt:1:21: bad key script token 'seed:2': a script has one seed:N"},
      {"enter preset:cor=2", "s.txt:1:7: bad key script token 'preset:cor=2': seed:N and preset:PARTS may only"},
      {"preset:cor=2\nseed:1 preset:cor=2", "s.txt:2:8: bad key script token 'preset:cor=2': a script has one preset"},
      {"preset:", "s.txt:1:1: bad key script token 'preset:': preset needs its parts"},
      {"preset:A=1;2,", "'preset:A=1;2,': preset needs its parts"},
      {"preset:,cor=2", "'preset:,cor=2': preset needs its parts"},
      {"preset:A=1;2,,cor=2", "'preset:A=1;2,,cor=2': preset needs its parts"},
      {"seed:18446744073709551616", "seed needs a whole number from 0 to 18446744073709551615"},
      {"seed:", "s.txt:1:1:"},
      {"idle:1000000000001", "from 0 to 1000000000000"},
      {"idle:+5", "'idle:+5'"},
      {"\x01\xff", "'\\x01\\xff'"},
      {"back\\slash", "'back\\x5cslash'"},
      {"enter 0123456789012345678901234567890123456789", "'01234567890123456789012345678901...': token too long"},
  };
  for (const auto& c : cases)
    EXPECT_NE(ErrorOf(c.text).find(c.needle), std::string::npos) << c.text << ": " << ErrorOf(c.text);
  // The ends of both ranges are still accepted.
  EXPECT_EQ(ErrorOf("seed:0 idle:1000000000000 idle:0"), "");
}

// A stream that hands out one character per refill, as a pipe may.
class Trickle : public std::streambuf {
 public:
  explicit Trickle(std::string text) : text_(std::move(text)) {}

 protected:
  // Called whenever the get area is used up, which here is after each character. At the end of the
  // text it gives eof, however often it is asked.
  int_type underflow() override {
    if (at_ >= text_.size()) return traits_type::eof();
    // The get area points into text_ and covers one character, so the reader cannot look further
    // ahead without another refill.
    setg(&text_[at_], &text_[at_], &text_[at_] + 1);
    ++at_;
    // Goes through to_int_type because a plain char may be negative, and a byte of 0xff could then
    // pass for eof.
    return traits_type::to_int_type(text_[at_ - 1]);
  }

 private:
  std::string text_;
  // Index of the next character to hand out; it equals the size of text_ once all are out.
  std::size_t at_ = 0;
};

TEST(KeyScript, TokensSplitAcrossRefillsReadWhole) {
  // Each token arrives in pieces, "idle:12" in seven, so a reader that ended a token at a refill
  // would give wrong steps or an error.
  Trickle in("seed:9 idle:12 enter");
  KeyScriptReader reader(in, "pipe");
  EXPECT_EQ(reader.Seed(), 9U);
  const std::vector<ScriptStep> steps = ReadAll(reader);
  ASSERT_EQ(steps.size(), 2U);
  EXPECT_EQ(steps[0].idlePolls, 12);
  EXPECT_EQ(steps[1].key, kEnterKey);
}

TEST(KeyScript, ThePlatformReadsOnlyAsItPlays) {
  // The stream's second token is bad: the platform plays the first without reaching it.
  TextBuf text("a jump");
  KeyScriptReader reader(text, "s");
  HeadlessPlatform platform(reader, 1);
  Framebuffer screen;
  // The first poll reads "a" and no further, or the bad token would already throw here or in the
  // constructor.
  EXPECT_TRUE(platform.BeginPoll(screen, false));
  EXPECT_EQ(platform.PeekKey(), (Key{false, 'a'}));
  // With the key taken, the next poll needs another step, and so it is the one that meets "jump".
  platform.TakeKey();
  EXPECT_THROW(platform.BeginPoll(screen, false), ScriptError);
}

TEST(KeyScript, AByteOrderMarkAtTheStartIsSkipped) {
  // The three bytes that mark UTF-8 text. Only one mark is skipped, so of two in a row the second
  // becomes part of the first token.
  const std::string bom = "\xef\xbb\xbf";
  const struct {
    std::string text;
    std::optional<std::uint64_t> seed;
    std::size_t steps;
    std::string error;  // "" when it reads
  } cases[] = {
      {bom + "seed:3 enter up", 3, 2, ""},
      {bom, std::nullopt, 0, ""},
      {bom + "\nenter", std::nullopt, 1, ""},
      // Columns count from after it.
      {bom + "jump", std::nullopt, 0, "s.txt:1:1: bad key script token 'jump'"},
      // Anywhere else it is part of a token, as is half of one.
      {"enter " + bom, std::nullopt, 0, "s.txt:1:7: bad key script token '\\xef\\xbb\\xbf'"},
      {" " + bom + "enter", std::nullopt, 0, "s.txt:1:2: bad key script token '\\xef\\xbb\\xbfenter'"},
      {bom + bom + "enter", std::nullopt, 0, "s.txt:1:1: bad key script token '\\xef\\xbb\\xbfenter'"},
      {"\xef\xbb"
       "enter",
       std::nullopt, 0, "s.txt:1:1: bad key script token '\\xef\\xbbenter'"},
  };
  for (const auto& c : cases) {
    // Compares just the start of the message, as far as the expected text goes. An empty one
    // compares nothing; those cases are checked below, where a refusal would throw out of the
    // test.
    EXPECT_EQ(ErrorOf(c.text).substr(0, c.error.size()), c.error) << ErrorOf(c.text);
    if (!c.error.empty()) continue;
    TextBuf text(c.text);
    KeyScriptReader reader(text, "s.txt");
    EXPECT_EQ(reader.Seed(), c.seed);
    EXPECT_EQ(ReadAll(reader).size(), c.steps);
  }
}

TEST(KeyScript, ParseKeyScriptRefusesASeedOrAPreset) {
  // ParseKeyScript hands back steps alone, so a leading token that carries something else is
  // refused, not silently dropped.
  EXPECT_THROW(ParseKeyScript("seed:1 enter"), ScriptError);
  EXPECT_THROW(ParseKeyScript("preset:cor=2 enter"), ScriptError);
  EXPECT_THROW(ParseKeyScript("desafios:n=2 enter"), ScriptError);
}

// A set of exercises rides in a leading token of its own, its parts joined by slashes (a set's
// kinds are joined by commas already); it is written back as it reads, long records included.
TEST(KeyScript, ASetTokenCarriesTheSetsParts) {
  // Runs of blanks and tabs between parts become one slash and outer ones vanish. The commas
  // inside a part stay as they are.
  EXPECT_EQ(SetToken(" n=8  tipos=monte,conte\tseed=42 "), "desafios:n=8/tipos=monte,conte/seed=42");
  TextBuf text("seed:3 desafios:n=8/tipos=monte,conte/seed=42\npreset:cor=2 enter");
  KeyScriptReader reader(text, "s");
  // The slashes come back as single blanks. Set, preset and seed are all found though they stand
  // in mixed order over two lines.
  EXPECT_EQ(reader.Set(), "n=8 tipos=monte,conte seed=42");
  EXPECT_EQ(reader.Preset(), "cor=2");
  EXPECT_EQ(reader.Seed(), 3U);
  EXPECT_EQ(ReadAll(reader).size(), 1U);

  std::string records = "feito=";
  // The comma goes before each record but the first, as a trailing or double one would add an
  // empty record.
  for (int i = 0; i < 20; ++i) records += (i ? "," : "") + std::string("m2:123456789:26.26.18.18");
  const std::string longest =
      SetToken("n=20 tipos=monte,descubra,pertence,conte,escolha seed=18446744073709551615 nota=100 " + records);
  TextBuf longText(longest);
  // "desafios:" has 9 characters, and each slash turns into exactly one blank, so the rest keeps
  // its length.
  EXPECT_EQ(KeyScriptReader(longText, "s").Set()->size(), longest.size() - 9);

  const struct {
    const char* text;
    const char* needle;
  } cases[] = {
      {"enter desafios:n=2",
       "s.txt:1:7: bad key script token 'desafios:n=2': desafios:PARTS may only stand at the start"},
      {"desafios:n=2 desafios:n=3", "s.txt:1:14: bad key script token 'desafios:n=3': a script has one desafios:PARTS"},
      {"desafios:", "'desafios:': desafios needs the parts of a set joined by slashes"},
      {"desafios:n=2//seed=1", "desafios needs the parts of a set joined by slashes"},
      {"desafios:/n=2", "desafios needs the parts"},
  };
  for (const auto& c : cases)
    EXPECT_NE(ErrorOf(c.text).find(c.needle), std::string::npos) << c.text << ": " << ErrorOf(c.text);
  // Set tokens may be far longer than others, about 600 characters above, but they have a limit
  // too, and 1100 is past it.
  EXPECT_NE(ErrorOf("desafios:" + std::string(1100, 'x')).find("token too long"), std::string::npos);

  // What the parts say is the caller's to read; it refuses them at the token.
  TextBuf bad("\n desafios:n=0");
  KeyScriptReader badReader(bad, "s.txt");
  try {
    // As with a preset, the error names the place of the token: one blank on the second line makes
    // it column 2.
    badReader.FailSet("n is out of range");
    FAIL();
  } catch (const ScriptError& e) {
    EXPECT_STREQ(e.what(), "s.txt:2:2: bad key script token 'desafios:n=0': n is out of range");
  }
}

}  // namespace
}  // namespace vortana::gfx
