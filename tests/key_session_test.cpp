// Recorded sessions: the script a recording writes plays back headless to the very screen and
// state the program had, and a replay hands over to the first real key.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "desafios/exercise.hpp"
#include "activity/start_values.hpp"
#include "gfx/headless/headless_platform.hpp"
#include "gfx/headless/key_script.hpp"
#include "gfx/headless/key_session.hpp"
#include "shell/program.hpp"
#include "shell/run_until_stopped.hpp"

namespace vortana::gfx {
namespace {

// Where a program ended: enough to tell two runs apart.
struct Ending {
  std::string state;
  activity::ActivityState activity;
  std::int16_t keyCode;
  long long polls;
  std::vector<std::uint8_t> screen;
};

void ExpectSame(const Ending& a, const Ending& b, const std::string& what) {
  EXPECT_EQ(a.state, b.state) << what;
  EXPECT_EQ(a.activity.A1, b.activity.A1) << what;
  EXPECT_EQ(a.activity.A2, b.activity.A2) << what;
  EXPECT_EQ(a.activity.B1, b.activity.B1) << what;
  EXPECT_EQ(a.activity.B2, b.activity.B2) << what;
  EXPECT_EQ(a.activity.SelectedField, b.activity.SelectedField) << what;
  EXPECT_EQ(a.activity.ColorChoice, b.activity.ColorChoice) << what;
  EXPECT_EQ(a.keyCode, b.keyCode) << what;
  EXPECT_EQ(a.polls, b.polls) << what;
  EXPECT_TRUE(a.screen == b.screen) << what << ": the screens differ";
}

Ending RunOn(Platform& platform, std::uint64_t seed, const activity::StartValues& start = {},
             const std::optional<desafios::SetDescription>& set = std::nullopt) {
  Graphics g(platform);
  g.FixSeed(seed);
  shell::Program p(g);
  p.start = start;
  p.desafios = set;
  shell::RunUntilStopped(p);
  return {std::string(shell::NameOf(p.State)), p.activity, p.KeyCode, g.Polls(), g.Screen().Pixels()};
}

// The headless program on a whole script text, seeded by its seed:N, started on the values of
// its preset:PARTS and playing the set of its desafios:PARTS.
Ending Play(const std::string& script) {
  TextBuf text(script);
  KeyScriptReader reader(text, "recording");
  activity::StartValues start;
  if (reader.Preset()) start = std::get<activity::StartValues>(activity::ParsePreset(*reader.Preset()));
  std::optional<desafios::SetDescription> set;
  if (reader.Set()) set = std::get<desafios::SetDescription>(desafios::ParseSet(*reader.Set()));
  HeadlessPlatform platform(reader, 0);
  return RunOn(platform, reader.Seed().value_or(0), start, set);
}

// The keys come from a headless script standing in for the keyboard, whose keys wait at odd
// moments: right after the previous one, mid-run, just as a run starts (where leaving the
// polling loop drops a waiting arrow), on the exit screen, and after the end.
TEST(KeySession, ARecordingPlaysBackToTheSameScreenAndState) {
  const char* sessions[] = {
      "idle:5",
      "enter idle:3 right up up idle:40 down",
      "idle:7 enter idle:2 space up idle:300 left idle:20 enter idle:9 up",
      "enter space idle:800 enter idle:1 esc idle:3 up enter idle:4 right right down space idle:50",
      "enter left up up up space idle:2000 enter esc esc",
      "a f3 tab home enter idle:10 delete backtab x left down space idle:1 enter",
  };
  for (const char* keys : sessions) {
    HeadlessPlatform keyboard(ParseKeyScript(std::string(keys) + " idle:5"), 0);
    std::string kept;  // what a file kept as the session went
    RecordingPlatform recorder(keyboard, 77, {}, [&kept](std::string_view text) { kept += text; });
    const Ending live = RunOn(recorder, 77);
    const std::string script = recorder.Script();
    EXPECT_TRUE(script.starts_with("seed:77\n")) << script;
    // All but the idle polls after the last key were kept before the end.
    const std::string rest = script.substr(std::min(kept.size(), script.size()));
    EXPECT_TRUE(script.starts_with(kept) &&
                (rest.empty() || (rest.starts_with("idle:") && rest.find(' ') == std::string::npos)))
        << "kept\n"
        << kept << "of\n"
        << script;
    ExpectSame(Play(script), live, std::string(keys) + " recorded as\n" + script);
  }
}

// A session on start values of its own writes them, and its script starts the headless program
// on them: the same screen, points included, with nothing else said.
TEST(KeySession, ARecordingOnAPresetCarriesIt) {
  const activity::StartValues start{3, 13, 1, 12, 13};
  const char* keys = "enter idle:4 up right down space idle:600 enter esc enter left idle:3 space idle:90";
  HeadlessPlatform keyboard(ParseKeyScript(keys), 0);
  RecordingPlatform recorder(keyboard, 21, activity::PresetText(start));
  const Ending live = RunOn(recorder, 21, start);
  const std::string script = recorder.Script();
  EXPECT_TRUE(script.starts_with("seed:21\npreset:A=3;13,B=1;12,cor=13\nidle:")) << script;
  ExpectSame(Play(script), live, script);
  // Without the preset the script ends elsewhere: the test above is not blind to it.
  const std::string bare = "seed:21\n" + script.substr(script.find("idle:"));
  EXPECT_FALSE(Play(bare).screen == live.screen);
}

// A session that plays a set of exercises writes the set, and its script plays the same tasks
// to the same screen: a rain on an answer, a verdict, the next task, an answer by arrow.
TEST(KeySession, ARecordingOfASetCarriesIt) {
  const auto set = std::get<desafios::SetDescription>(desafios::ParseSet("n=2 tipos=monte,pertence seed=9"));
  const char* keys = "enter idle:4 up right up space idle:600 enter idle:3 enter idle:5 left idle:10 enter idle:20";
  HeadlessPlatform keyboard(ParseKeyScript(keys), 0);
  RecordingPlatform recorder(keyboard, 21, {}, {}, desafios::SetText(set));
  const Ending live = RunOn(recorder, 21, {}, set);
  const std::string script = recorder.Script();
  EXPECT_TRUE(script.starts_with("seed:21\ndesafios:n=2/tipos=monte,pertence/seed=9\nidle:")) << script;
  ExpectSame(Play(script), live, script);
  const std::string bare = "seed:21\n" + script.substr(script.find("idle:"));
  EXPECT_FALSE(Play(bare).screen == live.screen);
}

// A keyboard whose keys arrive on their own time: each key after a number of calls the program
// makes (polls and looks at the key), so also between a poll and the next, while the program
// drops or reads what is waiting. The program is stopped after `end` calls.
class ArrivingKeys final : public Platform {
 public:
  struct Arrival {
    long long call;
    Key key;
  };
  ArrivingKeys(std::vector<Arrival> arrivals, long long end) : arrivals_(std::move(arrivals)), end_(end) {}

  bool BeginPoll(const Framebuffer&, bool) override {
    Tick();
    if (calls_ > end_) throw ProgramStopped();
    return true;
  }
  std::optional<Key> PeekKey() override {
    Tick();
    if (waiting_.empty()) return std::nullopt;
    return waiting_.front();
  }
  void TakeKey() override {
    if (!waiting_.empty()) waiting_.erase(waiting_.begin());
  }
  void PlayTone(double, double) override {}
  void Delay(double, const Framebuffer&) override {}
  std::uint64_t TimeOfDaySeed() override { return 0; }

 private:
  void Tick() {
    ++calls_;
    while (next_ < arrivals_.size() && arrivals_[next_].call <= calls_) waiting_.push_back(arrivals_[next_++].key);
  }
  std::vector<Arrival> arrivals_;
  std::size_t next_ = 0;
  std::vector<Key> waiting_;
  long long calls_ = 0;
  long long end_;
};

TEST(KeySession, KeysArrivingAtAnyMomentAreRecordedAsTheProgramHadThem) {
  const Key keys[] = {kEnterKey, kSpaceKey, kUpKey,    kDownKey,        kLeftKey,
                      kRightKey, kUpKey,    kRightKey, Key{false, 'x'}, kEscKey};
  std::uint64_t state = 12345;
  auto next = [&state](std::uint64_t n) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return (state >> 33) % n;
  };
  for (int session = 0; session < 150; ++session) {
    std::vector<ArrivingKeys::Arrival> arrivals{{1 + static_cast<long long>(next(40)), kEnterKey}};
    for (int k = 0; k < 25; ++k) {
      // Bursts of keys close together, now and then a long wait (a run that rains points).
      const long long gap = next(4) == 0 ? static_cast<long long>(next(3000)) : static_cast<long long>(next(6));
      arrivals.push_back({arrivals.back().call + gap, keys[next(std::size(keys) - (k < 20 ? 1 : 0))]});
    }
    ArrivingKeys keyboard(arrivals, arrivals.back().call + 200);
    RecordingPlatform recorder(keyboard, 4);
    const Ending live = RunOn(recorder, 4);
    ExpectSame(Play(recorder.Script()), live,
               "session " + std::to_string(session) + " recorded as\n" + recorder.Script());
    if (HasFailure()) break;
  }
}

TEST(KeySession, EachKeyIsWrittenWithThePollsThatFoundNothingBeforeIt) {
  HeadlessPlatform keyboard(ParseKeyScript("enter idle:10 right up idle:3"), 0);
  RecordingPlatform recorder(keyboard, 5);
  RunOn(recorder, 5);
  // ENTER waits from the start; the first poll finds nothing and the second reads it. The
  // keyboard's ten idle polls run from that second poll on, so RIGHT comes after nine polls
  // that find nothing, UP as soon as RIGHT is taken, and two polls find nothing after it.
  EXPECT_EQ(recorder.Script(), "seed:5\nidle:1 enter\nidle:9 right\nidle:0 up\nidle:2\n");
}

// A key that has come but that the program has not taken when it stops was never played.
TEST(KeySession, AKeyNotTakenAtTheEndIsLeftOut) {
  HeadlessPlatform keyboard(ParseKeyScript("enter idle:4 up"), 0);
  RecordingPlatform recorder(keyboard, 1);
  RunOn(recorder, 1);
  EXPECT_EQ(recorder.Script(), "seed:1\nidle:1 enter\nidle:3\n");
}

TEST(KeySession, AReplayPlaysTheScriptUntilARealKeyTakesOver) {
  const std::string script = "seed:3 enter up idle:100 right up space idle:500";
  {
    // Nobody touches the keyboard: the replay is the headless run of the script, and then the
    // program is the user's.
    HeadlessPlatform keyboard(ParseKeyScript("idle:900"), 0);
    ReplayPlatform replay(keyboard, script);
    ASSERT_EQ(replay.Seed(), 3U);
    const Ending ending = RunOn(replay, 3);
    EXPECT_FALSE(replay.Replaying());
    ExpectSame(ending, Play(script + " idle:" + std::to_string(ending.polls - Play(script).polls)), "untouched");
  }
  {
    // ESC comes during the 50th poll, which drops it and finds nothing; the user's UP is read
    // at the 51st. The script's RIGHT UP SPACE never come.
    HeadlessPlatform keyboard(ParseKeyScript("idle:50 esc up idle:5"), 0);
    ReplayPlatform replay(keyboard, script);
    ExpectSame(RunOn(replay, 3), Play("seed:3 enter up idle:48 up idle:5"), "taken over");
  }
}

TEST(KeySession, ARecordedReplayIsTheReplayedScript) {
  const std::string script = "seed:9 idle:3 enter idle:20 left up space idle:700 enter idle:2 esc";
  HeadlessPlatform keyboard(ParseKeyScript("idle:1000"), 0);
  ReplayPlatform replay(keyboard, script);
  RecordingPlatform recorder(replay, 9);
  const Ending live = RunOn(recorder, 9);
  ExpectSame(Play(recorder.Script()), live, recorder.Script());
}

}  // namespace
}  // namespace vortana::gfx
