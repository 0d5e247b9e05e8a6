// A × B by ear: where a point lies, the tone of each point, the sweep, and that the ear's keys
// leave the screens' pixels and keys as they were.
#include "hearing/plane_sound.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>

#include "gfx/headless/headless_platform.hpp"
#include "shell/run_until_stopped.hpp"

namespace vortana::hearing {
namespace {

TEST(PlaneSound, WhereAPointLies) {
  // The region spans columns 2 to 6 and rows 1 to 4, end points included. A point with a
  // coordinate on an end is Border only while the other coordinate is in range: (2, 2) and the
  // corner (2, 1) are, but (4, 5) is past row 4 and so Outside.
  const Region r{2, 6, 1, 4};
  struct Case {
    int x, y;
    Place place;
  };
  const Case cases[] = {
      {3, 2, Place::Inside},  {5, 3, Place::Inside},  {2, 2, Place::Border},  {6, 3, Place::Border},
      {4, 1, Place::Border},  {4, 4, Place::Border},  {2, 1, Place::Border},  {6, 4, Place::Border},
      {1, 2, Place::Outside}, {7, 2, Place::Outside}, {4, 0, Place::Outside}, {4, 5, Place::Outside},
      {7, 5, Place::Outside}, {1, 0, Place::Outside},
  };
  for (const Case& c : cases) EXPECT_EQ(PlaceOf(r, c.x, c.y), c.place) << c.x << ";" << c.y;
  // A crossed interval holds nothing and has no border.
  EXPECT_EQ(PlaceOf({6, 2, 1, 4}, 4, 2), Place::Outside);
  // Column 6 equals one of the crossed ends, so a check for equality with an end before the check
  // for crossing would answer Border here.
  EXPECT_EQ(PlaceOf({6, 2, 1, 4}, 6, 2), Place::Outside);
}

TEST(PlaneSound, PitchFollowsYAndPlaceFollowsX) {
  for (int y = 0; y <= activity::kHighestB; ++y) {
    EXPECT_EQ(RowOfPitch(PitchOf(y)), y);
    if (y > 0) {
      // One semitone is the twelfth root of 2, so twelve rows double the frequency. Row 0 has no
      // row below it to compare with.
      EXPECT_NEAR(PitchOf(y) / PitchOf(y - 1), 1.0594631, 1e-6);  // a semitone
    }
  }
  for (int x = 0; x <= activity::kHighestA; ++x) EXPECT_EQ(ColumnOfPan(PanOf(x)), x);
  EXPECT_EQ(PanOf(0), -1.0);
  // The integer half is the exact middle only while kHighestA is even; an odd value would put no
  // column at pan 0.
  EXPECT_EQ(PanOf(activity::kHighestA / 2), 0.0);
  EXPECT_EQ(PanOf(activity::kHighestA), 1.0);
  const Region r{2, 6, 1, 4};
  EXPECT_EQ(VoiceOf(r, 3, 2).timbre, gfx::Timbre::Square);
  EXPECT_EQ(VoiceOf(r, 2, 2).timbre, gfx::Timbre::Pulse);
  EXPECT_EQ(VoiceOf(r, 9, 9).timbre, gfx::Timbre::Sine);
}

TEST(PlaneSound, TheSweepPlaysTheRowsLowToHighWithTheirEnds) {
  using gfx::Timbre;
  // Rows 1 and 3 are border rows and give only their two end tones. Row 2 also has inside points,
  // columns 3 to 5, which sound as one tone between its ends.
  const std::vector<gfx::Voice> tones = SweepOf({2, 6, 1, 3});
  struct Heard {
    int x, y;
    Timbre timbre;
  };
  // The inside run of a row is placed at its middle, column 4.
  const Heard want[] = {{2, 1, Timbre::Pulse}, {6, 1, Timbre::Pulse}, {2, 2, Timbre::Pulse}, {4, 2, Timbre::Square},
                        {6, 2, Timbre::Pulse}, {2, 3, Timbre::Pulse}, {6, 3, Timbre::Pulse}};
  // ASSERT rather than EXPECT, because the loop indexes `want` by the size of `tones`.
  ASSERT_EQ(tones.size(), std::size(want));
  for (std::size_t i = 0; i < tones.size(); ++i) {
    EXPECT_EQ(ColumnOfPan(tones[i].pan), want[i].x) << i;
    EXPECT_EQ(RowOfPitch(tones[i].hz), want[i].y) << i;
    EXPECT_EQ(tones[i].timbre, want[i].timbre) << i;
  }
  EXPECT_TRUE(SweepOf({6, 2, 1, 3}).empty());
  // The largest region fits the 2 s the backends queue.
  double ticks = 0;
  for (const gfx::Voice& v : SweepOf({0, activity::kHighestA, 0, activity::kHighestB})) ticks += v.ticks;
  // Voice lengths count in PC timer ticks, 18.2 a second, so the whole sweep must stay under about
  // 29 ticks.
  EXPECT_LT(ticks / 18.2, 1.6);
}

TEST(PlaneSound, TheCursorStaysOnThePlane) {
  PlaneCursor c{0, 0, 0, 0};
  c = Moved(Moved(c, EarKey::Left), EarKey::Down);
  EXPECT_EQ(c, (PlaneCursor{0, 0, 0, 0}));
  // The presses must outnumber the steps on both axes, or the cursor would stop short of the
  // corner and the clamping there would go untested.
  for (int i = 0; i < 40; ++i) c = Moved(Moved(c, EarKey::Right), EarKey::Up);
  EXPECT_EQ(c, (PlaneCursor{activity::kHighestA, activity::kHighestB, 0, 0}));
  EXPECT_EQ(EarKeyOf(gfx::Key{false, 'W'}), EarKey::Up);
  EXPECT_EQ(EarKeyOf(gfx::Key{false, 'v'}), EarKey::Sweep);
  EXPECT_EQ(EarKeyOf(gfx::Key{true, 'w'}), std::nullopt);  // an extended key with that code
  // The arrow keys stay with the program, which is why the scripts below can mix "up" with "w".
  EXPECT_EQ(EarKeyOf(gfx::kUpKey), std::nullopt);
}

// Holds its own copy of the tones, because the platform that recorded them is gone when Play
// returns.
struct Ended {
  gfx::Framebuffer screen;
  shell::ScreenState state;
  activity::EndPoints panel;
  std::size_t records;
  std::vector<gfx::RecordedTone> tones;
};
Ended Play(const std::string& keys, const std::string& set) {
  gfx::HeadlessPlatform platform(gfx::ParseKeyScript(keys), 1);
  gfx::Graphics g(platform);
  // A fixed seed leaves the keys as the only difference between two runs of the same set.
  g.FixSeed(5);
  shell::Program p(g);
  // std::get throws if the description does not parse, so a mistyped set ends the test instead of
  // running without tasks.
  if (!set.empty()) p.desafios = std::get<desafios::SetDescription>(desafios::ParseSet(set));
  shell::RunUntilStopped(p);
  return {g.Screen(),
          p.State,
          activity::EndPoints{p.activity},
          p.exercise ? p.exercise->records.size() : 0,
          {platform.Tones().begin(), platform.Tones().end()}};
}

// The ear's keys between the program's keys change no pixel, no state and no tone of the
// program's own: on the activity screen and on every kind of task, its hint and its verdict.
TEST(PlaneSound, TheEarLeavesTheScreensAsTheyWere) {
  struct Case {
    std::string set;
    std::string keys;
  };
  const Case cases[] = {
      {"", "enter up right up up left"},
      {"n=2 tipos=monte seed=3", "enter up right up space idle:30 enter enter"},
      {"n=2 tipos=descubra seed=3", "enter up up space idle:30 enter right"},
      {"n=2 tipos=pertence seed=3", "enter left left enter right"},
      {"n=2 tipos=conte seed=3", "enter up up space up space enter up"},
      {"n=2 tipos=escolha seed=3", "enter up space idle:30 enter"},
  };
  for (const Case& c : cases) {
    std::string withEar;
    // Appends the ear's keys after every word. For "enter up", `at` goes 0, 6, 9: the first word
    // ends at 5, the last find gives npos, which min cuts to the size 8, and 9 ends the loop.
    for (std::size_t at = 0; at <= c.keys.size();) {
      const std::size_t end = std::min(c.keys.find(' ', at), c.keys.size());
      withEar += c.keys.substr(at, end - at) + " w a f v d s ";
      at = end + 1;
    }
    const Ended plain = Play(c.keys, c.set);
    const Ended heard = Play(withEar, c.set);
    EXPECT_TRUE(std::equal(plain.screen.Data(), plain.screen.Data() + gfx::kScreenPixels, heard.screen.Data()))
        << c.set << ": " << c.keys;
    EXPECT_EQ(plain.state, heard.state) << c.set;
    EXPECT_EQ(plain.panel, heard.panel) << c.set;
    EXPECT_EQ(plain.records, heard.records) << c.set;
    std::vector<double> own;
    for (const gfx::RecordedTone& t : heard.tones) {
      // Tells the program's tones by timbre and centre pan. An inside point on the middle column
      // sounds just the same, so a new case must keep the ear's tones away from there.
      if (t.timbre == gfx::Timbre::Square && t.pan == 0) own.push_back(t.hz);
    }
    std::vector<double> want;
    for (const gfx::RecordedTone& t : plain.tones) want.push_back(t.hz);
    EXPECT_EQ(own, want) << c.set;
    // Without this the test would also pass if the ear's keys did nothing.
    EXPECT_GT(heard.tones.size(), plain.tones.size()) << c.set;
  }
}

}  // namespace
}  // namespace vortana::hearing
