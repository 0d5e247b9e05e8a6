// The streaming key-script reader: tokens, the seed token, where errors are, and streams that
// arrive in pieces.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "gfx/headless/headless_platform.hpp"
#include "gfx/headless/key_script.hpp"

namespace vortana::gfx {
namespace {

std::vector<ScriptStep> ReadAll(KeyScriptReader& reader) {
  std::vector<ScriptStep> steps;
  while (const std::optional<ScriptStep> step = reader.Next()) steps.push_back(*step);
  return steps;
}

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
  EXPECT_FALSE(reader.Next());
}

TEST(KeyScript, NoSeedUnlessFirst) {
  for (const char* text : {"", "   ", "enter seed", "idle:1"}) {
    TextBuf buffer(text);
    EXPECT_FALSE(KeyScriptReader(buffer, "s").Seed()) << text;
  }
  TextBuf biggest("seed:18446744073709551615");
  EXPECT_EQ(KeyScriptReader(biggest, "s").Seed(), 18446744073709551615U);
}

TEST(KeyScript, ErrorsSayWhereAndWhy) {
  const struct {
    const char* text;
    const char* needle;
  } cases[] = {
      {"enter\n  jump", "s.txt:2:3: bad key script token 'jump'"},
      {"enter seed:1", "s.txt:1:7: bad key script token 'seed:1': seed:N may only be the first"},
      {"seed:18446744073709551616", "seed needs a whole number from 0 to 18446744073709551615"},
      {"seed:", "s.txt:1:1:"},
      {"idle:1000000000001", "from 0 to 1000000000000"},
      {"idle:+5", "'idle:+5'"},
      {"\x01\xff", "'\\x01\\xff'"},
      {"back\\slash", "'back\\x5cslash'"},
      {"enter 0123456789012345678901234567890123456789", "'01234567890123456789012345678901...': token too long"},
  };
  for (const auto& c : cases) EXPECT_NE(ErrorOf(c.text).find(c.needle), std::string::npos) << c.text << ": " << ErrorOf(c.text);
  EXPECT_EQ(ErrorOf("seed:0 idle:1000000000000 idle:0"), "");
}

// A stream that hands out one character per refill, as a pipe may.
class Trickle : public std::streambuf {
 public:
  explicit Trickle(std::string text) : text_(std::move(text)) {}

 protected:
  int_type underflow() override {
    if (at_ >= text_.size()) return traits_type::eof();
    setg(&text_[at_], &text_[at_], &text_[at_] + 1);
    ++at_;
    return traits_type::to_int_type(text_[at_ - 1]);
  }

 private:
  std::string text_;
  std::size_t at_ = 0;
};

TEST(KeyScript, TokensSplitAcrossRefillsReadWhole) {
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
  EXPECT_TRUE(platform.BeginPoll(screen, false));
  EXPECT_EQ(platform.PeekKey(), (Key{false, 'a'}));
  platform.TakeKey();
  EXPECT_THROW(platform.BeginPoll(screen, false), ScriptError);
}

TEST(KeyScript, ParseKeyScriptRefusesASeed) { EXPECT_THROW(ParseKeyScript("seed:1 enter"), ScriptError); }

}  // namespace
}  // namespace vortana::gfx
