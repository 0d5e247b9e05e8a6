// The parts of the window backend that need no window: poll pacing, tone samples, where a
// screenshot goes, and the rows it shows anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "gfx/host/poll_pacer.hpp"
#include "gfx/host/screen_rows.hpp"
#include "gfx/host/screenshot_path.hpp"
#include "gfx/host/square_wave.hpp"

namespace vortana::gfx {
namespace {

TEST(PollPacer, HoldsPollKToItsSlotAndGivesNoCreditAfterIdleTime) {
  PollPacer pacer(1000);                    // one poll per millisecond
  EXPECT_DOUBLE_EQ(pacer.Admit(5.0), 5.0);  // the first poll sets the base
  // A machine that polls as fast as it can is held to the schedule: poll k at base + k ms.
  for (int k = 1; k <= 5; ++k) EXPECT_NEAR(pacer.Admit(5.0), 5.0 + k * 0.001, 1e-12) << k;
  // A poll late by less than the allowed lag goes at once and keeps the schedule, so the polls
  // after a late wake-up catch up.
  EXPECT_DOUBLE_EQ(pacer.Admit(5.0068), 5.0068);  // slot 5.006
  EXPECT_NEAR(pacer.Admit(5.0068), 5.007, 1e-12);
  EXPECT_NEAR(pacer.Admit(5.0068), 5.008, 1e-12);
  // After a long idle stretch the base moves up: no burst of catch-up polls.
  EXPECT_DOUBLE_EQ(pacer.Admit(9.0), 9.0);
  EXPECT_NEAR(pacer.Admit(9.0), 9.001, 1e-12);
  EXPECT_NEAR(pacer.Admit(9.0), 9.002, 1e-12);
}

TEST(PollPacer, KeepsTheRateOverManyPollsAndZeroMeansNoLimit) {
  PollPacer pacer(2000);
  double now = 0;
  for (int k = 0; k < 20000; ++k) now = pacer.Admit(now);  // each poll runs the moment it may
  EXPECT_NEAR(now, 19999.0 / 2000.0, 1e-9);

  PollPacer unlimited(0);
  for (const double t : {0.0, 0.0, 1.5, 1.5}) EXPECT_DOUBLE_EQ(unlimited.Admit(t), t);
}

TEST(SquareWave, LengthCountsWholeThirtySecondsOfATickAtLeastOne) {
  const double unit = 1.0 / 32 / 18.2;
  const std::map<double, double> seconds{
      {0.0, unit}, {0.01, unit}, {1.0 / 32, unit}, {0.05, 2 * unit}, {1.0, 32 * unit}};
  for (const auto& [ticks, expected] : seconds) EXPECT_DOUBLE_EQ(ToneSeconds(ticks), expected) << ticks;

  // A click of 200 Hz for 0.01 ticks is 1.7 ms, shorter than half a period: one pulse.
  const auto click = SquareWave(200, 0.01, 44100, 1000, 1 << 20);
  EXPECT_EQ(click.size(), 76U);
  EXPECT_EQ(std::set<std::int16_t>(click.begin(), click.end()), std::set<std::int16_t>{1000});

  // 441 Hz at 44100: 50 samples high, 50 low; a long tone is cut at the limit.
  const auto tone = SquareWave(441, 2, 44100, 1000, 1000);
  ASSERT_EQ(tone.size(), 1000U);
  EXPECT_EQ(tone[0], 1000);
  EXPECT_EQ(tone[49], 1000);
  EXPECT_EQ(tone[50], -1000);
  EXPECT_EQ(tone[99], -1000);
  EXPECT_EQ(tone[100], 1000);
}

// The window's stereo frames: the program's square wave alike in both speakers, sample for
// sample as before; the ear's tones each with its wave and its place.
TEST(SquareWave, StereoTonesKeepTheClicksAndPlaceTheEarsTones) {
  const auto mono = SquareWave(441, 2, 44100, 1000, 1000);
  const auto both = StereoTone(441, 2, 0, Timbre::Square, 44100, 1000, 1000);
  ASSERT_EQ(both.size(), 2 * mono.size());
  for (std::size_t i = 0; i < mono.size(); ++i) {
    ASSERT_EQ(both[2 * i], mono[i]) << i;
    ASSERT_EQ(both[2 * i + 1], mono[i]) << i;
  }
  struct Case {
    double pan;
    Timbre timbre;
    int left, right;   // the loudest sample of each speaker
    double highShare;  // the share of a period above zero
  };
  const Case cases[] = {
      {-1, Timbre::Square, 1000, 0, 0.5},
      {1, Timbre::Pulse, 0, 1000, 0.25},
      {0.5, Timbre::Pulse, 500, 1000, 0.25},
      {-0.5, Timbre::Sine, 1000, 500, 0.5},
  };
  for (const Case& c : cases) {
    // 441 Hz at 44100: 100 frames a period, ten periods.
    const auto frames = StereoTone(441, 2, c.pan, c.timbre, 44100, 1000, 1000);
    int left = 0, right = 0, high = 0;
    for (std::size_t i = 0; i < frames.size(); i += 2) {
      left = std::max(left, std::abs(frames[i]));
      right = std::max(right, std::abs(frames[i + 1]));
      high += std::max(frames[i], frames[i + 1]) > 0 ? 1 : 0;
    }
    EXPECT_NEAR(left, c.left, 1) << c.pan;
    EXPECT_NEAR(right, c.right, 1) << c.pan;
    EXPECT_NEAR(high / 1000.0, c.highShare, 0.02) << c.pan;
  }
  // A sine has no corner: its neighbouring samples differ by at most 2 pi hz / rate of its peak.
  const auto sine = StereoTone(441, 2, 0, Timbre::Sine, 44100, 1000, 1000);
  for (std::size_t i = 2; i < sine.size(); i += 2) EXPECT_LE(std::abs(sine[i] - sine[i - 2]), 64) << i;
}

TEST(ChangedRows, TheBandFromTheFirstToTheLastChangedRow) {
  const Framebuffer before;
  EXPECT_FALSE(ChangedRows(before, before).has_value());
  struct Case {
    std::vector<std::pair<int, int>> changedPixels;  // x, y
    int first, last;
  };
  const Case cases[] = {
      {{{0, 0}}, 0, 0},
      {{{639, 349}}, 349, 349},
      {{{639, 10}, {0, 200}}, 10, 200},
      {{{5, 0}, {600, 349}, {320, 100}}, 0, 349},
  };
  for (const Case& c : cases) {
    Framebuffer now = before;
    for (const auto& [x, y] : c.changedPixels) now.Set(x, y, 9);
    const std::optional<RowSpan> band = ChangedRows(now, before);
    ASSERT_TRUE(band.has_value()) << c.first;
    EXPECT_EQ(band->first, c.first);
    EXPECT_EQ(band->last, c.last);
  }
}

TEST(SampledRow, EachScreenRowOnceOrTwiceInTheFourByThreePicture) {
  for (int row = 0; row < kScreenHeight; ++row) EXPECT_EQ(SampledRow(row, kScreenHeight), row);
  // 480 rows sampled at their middles, as the renderer stretches 350 rows to 480: rows 1 and 2
  // both show screen row 1 (row * 350 / 480 would give 0 and 1).
  EXPECT_EQ(SampledRow(0, 480), 0);
  EXPECT_EQ(SampledRow(1, 480), 1);
  EXPECT_EQ(SampledRow(2, 480), 1);
  EXPECT_EQ(SampledRow(479, 480), 349);
  std::map<int, int> shown;  // screen row -> display rows showing it
  for (int row = 0; row < 480; ++row) {
    if (row > 0) {
      EXPECT_LE(SampledRow(row - 1, 480), SampledRow(row, 480));
    }
    ++shown[SampledRow(row, 480)];
  }
  EXPECT_EQ(shown.size(), 350U);
  EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](const auto& s) { return s.second == 2; }), 130);
}

TEST(PictureIn, TheLargestFourByThreePictureCentredWithBarsOnTheOtherSides) {
  const struct {
    int width, height;
    PictureRect picture;
  } cases[] = {
      {640, 480, {0, 0, 640, 480}},     {1024, 768, {0, 0, 1024, 768}}, {1920, 1080, {240, 0, 1440, 1080}},
      {1280, 800, {106, 0, 1067, 800}}, {900, 500, {116, 0, 667, 500}}, {500, 600, {0, 112, 500, 375}},
      {160, 120, {0, 0, 160, 120}},     {641, 480, {0, 0, 640, 480}},   {640, 481, {0, 0, 640, 480}},
  };
  for (const auto& c : cases) {
    const PictureRect p = PictureIn(c.width, c.height);
    EXPECT_EQ(std::tie(p.x, p.y, p.width, p.height),
              std::tie(c.picture.x, c.picture.y, c.picture.width, c.picture.height))
        << c.width << "x" << c.height;
  }
  // Every screen pixel is shown at the middle of its place in a scaled-up picture, so that
  // nothing of the screen is lost at any size from the screen's own upwards.
  for (const int width : {640, 667, 1024, 1067, 1440}) {
    for (int x = 0; x < kScreenWidth; ++x) {
      ASSERT_EQ(SampledColumn((2 * x + 1) * width / (2 * kScreenWidth), width), x) << width;
    }
  }
  for (const int height : {350, 375, 480, 768, 800, 1080}) {
    for (int y = 0; y < kScreenHeight; ++y) {
      ASSERT_EQ(SampledRow((2 * y + 1) * height / (2 * kScreenHeight), height), y) << height;
    }
  }
}

// A made-up home: environment variables, files and folders.
struct FakeHome {
  std::map<std::string, std::string> env, files;
  std::set<std::string> dirs;
  PicturesLookup Lookup() const {
    return {[this](const std::string& n) -> std::optional<std::string> {
              const auto it = env.find(n);
              return it == env.end() ? std::nullopt : std::optional(it->second);
            },
            [this](const std::string& p) -> std::optional<std::string> {
              const auto it = files.find(p);
              return it == files.end() ? std::nullopt : std::optional(it->second);
            },
            [this](const std::string& p) { return dirs.contains(p); }};
  }
};

TEST(PicturesFolder, TakesTheFirstExistingChoice) {
  const std::string dirs =
      "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
      "XDG_PICTURES_DIR=\"$HOME/Imagens\"\n";
  struct Case {
    const char* name;
    FakeHome home;
    std::string expected;
  };
  const Case cases[] = {
      {"the variable first",
       {{{"HOME", "/h"}, {"XDG_PICTURES_DIR", "/pics"}},
        {{"/h/.config/user-dirs.dirs", dirs}},
        {"/pics", "/h/Imagens"}},
       "/pics"},
      {"a variable naming no folder is passed over",
       {{{"HOME", "/h"}, {"XDG_PICTURES_DIR", "/gone"}}, {{"/h/.config/user-dirs.dirs", dirs}}, {"/h/Imagens"}},
       "/h/Imagens"},
      {"user-dirs.dirs in XDG_CONFIG_HOME",
       {{{"HOME", "/h"}, {"XDG_CONFIG_HOME", "/cfg"}},
        {{"/cfg/user-dirs.dirs", "XDG_PICTURES_DIR=\"/abs/Fotos\"\n"}},
        {"/abs/Fotos", "/h/Pictures"}},
       "/abs/Fotos"},
      {"an entry whose folder is missing falls back to ~/Pictures",
       {{{"HOME", "/h"}}, {{"/h/.config/user-dirs.dirs", dirs}}, {"/h/Pictures"}},
       "/h/Pictures"},
      {"a relative entry is not a folder",
       {{{"HOME", "/h"}}, {{"/h/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"Imagens\"\n"}}, {"Imagens"}},
       "."},
      {"nothing at all: the current folder", {{}, {}, {}}, "."},
  };
  for (const Case& c : cases) EXPECT_EQ(PicturesFolder(c.home.Lookup()), c.expected) << c.name;
}

TEST(ScreenshotPath, TimeStampedAndNeverOverwriting) {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 22;
  t.tm_hour = 7;
  t.tm_min = 5;
  t.tm_sec = 2;
  std::set<std::string> taken;
  const auto exists = [&](const std::string& p) { return taken.contains(p); };
  EXPECT_EQ(ScreenshotPath("/p", t, exists), "/p/vortana-20261222-070502.png");
  taken = {"/p/vortana-20261222-070502.png", "/p/vortana-20261222-070502-2.png"};
  EXPECT_EQ(ScreenshotPath("/p/", t, exists), "/p/vortana-20261222-070502-3.png");
}

}  // namespace
}  // namespace vortana::gfx
