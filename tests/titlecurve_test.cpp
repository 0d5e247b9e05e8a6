// The turning graph of the title: the model curves, the rotations and the projection, and the
// frame loop with its trail, its wipes, its order of turns and its key test.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "gfx/headless/headless_platform.hpp"
#include "tests/support/screen_scan.hpp"
#include "shell/program.hpp"
#include "titlecurve/animation.hpp"
#include "titlecurve/curve_model.hpp"

namespace vortana::titlecurve {
namespace {

CurveModel Built(int shape) {
  CurveModel m;
  m.CurveShape = shape;
  BuildCurve(m);
  return m;
}

CurveModel Projected(int shape, Axis axis, float angle) {
  CurveModel m = Built(shape);
  m.RotationAngle = angle;
  if (axis == Axis::Z) {
    RotateAboutZ(m);
  } else {
    RotateAboutY(m);
  }
  return m;
}

constexpr Axis kAxes[] = {Axis::Z, Axis::Y};

TEST(CurveModel, BuildsTheFourCurvesAndIgnoresOtherShapes) {
  struct Case {
    int shape;
    int count;
    float firstT;
    float firstZ, middleZ, lastZ;
  };
  // The line, the parabola, the cubic and the sine wave.
  const Case cases[] = {
      {1, 77, -38, -38, 0, 38},
      {2, 73, -36, 24.8F, -40, 24.8F},
      {3, 39, -19, -41.724F, 0, 42.446F},
      {4, 101, -50, 24.65247F, 0, -24.65247F},
  };
  for (const Case& c : cases) {
    const CurveModel m = Built(c.shape);
    const auto n = static_cast<std::size_t>(c.count);
    ASSERT_EQ(m.CurvePointCount, c.count) << c.shape;
    EXPECT_EQ(m.CurveY[1], c.firstT) << c.shape;
    EXPECT_EQ(m.CurveY[n], -c.firstT) << c.shape;
    EXPECT_FLOAT_EQ(m.CurveZ[1], c.firstZ) << c.shape;
    EXPECT_FLOAT_EQ(m.CurveZ[(n + 1) / 2], c.middleZ) << c.shape;
    EXPECT_FLOAT_EQ(m.CurveZ[n], c.lastZ) << c.shape;
    for (std::size_t k = 1; k <= n; ++k) {
      EXPECT_EQ(m.CurveX[k], 0.0F);
      if (k > 1) {
        EXPECT_EQ(m.CurveY[k], m.CurveY[k - 1] + 1) << c.shape << " point " << k;
      }
    }
    EXPECT_EQ(m.CurveY[n + 1], 0.0F) << "nothing is written past point N";
  }
  for (const int other : {0, 5, -1}) {
    CurveModel m = Projected(1, Axis::Z, 0);
    const CurveModel before = m;
    m.CurveShape = other;
    BuildCurve(m);
    EXPECT_EQ(m.CurvePointCount, before.CurvePointCount) << other;
    EXPECT_EQ(m.CurveZ, before.CurveZ) << other;
  }
}

TEST(CurveModel, ProjectsTheListedPointsAtAngleZero) {
  struct Case {
    int shape;
    int point;
    float x, y;
  };
  const Case cases[] = {
      {1, 1, 527, 271},  {1, 39, 560, 227}, {1, 77, 592, 183}, {2, 1, 528, 222},   {2, 37, 560, 258},
      {2, 73, 591, 194}, {4, 1, 516, 227},  {4, 51, 560, 227}, {4, 101, 603, 227},
  };
  for (const Case& c : cases) {
    const CurveModel m = Projected(c.shape, Axis::Z, 0);
    const auto k = static_cast<std::size_t>(c.point);
    EXPECT_EQ(m.CurveScreenX[k], c.x) << "curve " << c.shape << " point " << c.point;
    EXPECT_EQ(m.CurveScreenY[k], c.y) << "curve " << c.shape << " point " << c.point;
  }
}

// Every angle a turn uses: 0, 6.33, ..., 354.48 and 360.81, computed as the frame loop does.
std::vector<float> FrameAngles() {
  std::vector<float> angles;
  for (int step = 1; step <= 58; ++step) angles.push_back(6.33F * static_cast<float>(step - 1));
  return angles;
}

TEST(CurveModel, TheOriginStaysAtTheCentreAndEveryPointInsideTheAreas) {
  for (int shape = 1; shape <= 4; ++shape) {
    for (const Axis axis : kAxes) {
      for (const float angle : FrameAngles()) {
        const CurveModel m = Projected(shape, axis, angle);
        const CurveModel before = Built(shape);
        EXPECT_EQ(m.CurveY, before.CurveY) << "the model is left as built";
        EXPECT_EQ(m.CurveZ, before.CurveZ) << "the model is left as built";
        for (int k = 1; k <= m.CurvePointCount; ++k) {
          const auto i = static_cast<std::size_t>(k);
          const float x = m.CurveScreenX[i];
          const float y = m.CurveScreenY[i];
          ASSERT_TRUE(x >= 494 && x <= 625 && y >= 177 && y <= 277)
              << "curve " << shape << " axis " << static_cast<int>(axis) << " angle " << angle << " point " << k
              << ": (" << x << ", " << y << ")";
          // A point on the model's origin (the middle of curves 1, 3 and 4) maps to the centre.
          if (m.CurveY[i] == 0 && m.CurveZ[i] == 0) {
            EXPECT_EQ(x, 560) << shape << " " << static_cast<int>(axis) << " " << angle;
            EXPECT_EQ(y, 227) << shape << " " << static_cast<int>(axis) << " " << angle;
          }
        }
      }
    }
  }
}

TEST(CurveModel, AQuarterTurnPutsTheLineWhereWrittenDownAndAFullTurnComesBack) {
  // The ends of the line, t = -38 and t = 38, after a quarter turn. Unturned they stand at
  // (527, 271) and (592, 183); about z the line swings to the other diagonal, about y it lies
  // flat on the centre row.
  const struct {
    Axis axis;
    std::size_t point;
    float x, y;
  } quarterTurns[] = {{Axis::Z, 1, 592, 271}, {Axis::Z, 77, 527, 183}, {Axis::Y, 1, 494, 227}, {Axis::Y, 77, 625, 227}};
  for (const auto& c : quarterTurns) {
    const CurveModel m = Projected(1, c.axis, 90);
    EXPECT_EQ(m.CurveScreenX[c.point], c.x) << "point " << c.point;
    EXPECT_EQ(m.CurveScreenY[c.point], c.y) << "point " << c.point;
  }
  // 360.81 degrees draws what 0.81 degrees draws.
  for (int shape = 1; shape <= 4; ++shape) {
    for (const Axis axis : kAxes) {
      const CurveModel a = Projected(shape, axis, 6.33F * 57);
      const CurveModel b = Projected(shape, axis, 0.81F);
      for (std::size_t k = 1; k <= static_cast<std::size_t>(a.CurvePointCount); ++k) {
        EXPECT_NEAR(a.CurveScreenX[k], b.CurveScreenX[k], 1.0F) << shape << " " << static_cast<int>(axis) << " " << k;
        EXPECT_NEAR(a.CurveScreenY[k], b.CurveScreenY[k], 1.0F) << shape << " " << static_cast<int>(axis) << " " << k;
      }
    }
  }
}

// A headless platform that reports every frame wait, so a test sees the animation frame by
// frame.
class FramePlatform : public gfx::HeadlessPlatform {
 public:
  using gfx::HeadlessPlatform::HeadlessPlatform;
  std::function<void(double)> onDelay;
  void Delay(double seconds, const gfx::Framebuffer& screen) override {
    gfx::HeadlessPlatform::Delay(seconds, screen);
    if (onDelay) onDelay(seconds);
  }
};

// The title's wait: its animation, frame by frame, until ENTER or ESC.
struct Animation {
  explicit Animation(const char* script) : platform(gfx::ParseKeyScript(script), 1), g(platform), p(g) {}
  // Runs until the animation returns or the script is used up; true when it returned.
  bool Run() {
    try {
      ended = shell::AnimateTitle(p);
      return true;
    } catch (const gfx::ProgramStopped&) {
      return false;
    }
  }
  int Count(int colour, int x0 = 0, int x1 = gfx::kScreenWidth - 1) const {
    return testing_support::CountColour(g, colour, x0, x1);
  }
  FramePlatform platform;
  gfx::Graphics g;
  shell::Program p;
  TitleAnimation& a = p.curve;
  gfx::Key ended;
};

TEST(TitleAnimation, TurnsComeInTheirOrderWithTheirFrameCounts) {
  struct FrameSeen {
    Axis axis;
    int points;  // which model curve is drawn: 77, 73, 39 or 101 points
    float angle;
  };
  Animation run("idle:580");  // the ten first turns and the first frame of turn 11
  std::vector<FrameSeen> frames;
  run.platform.onDelay = [&](double seconds) {
    EXPECT_EQ(seconds, 0.1);
    frames.push_back({run.a.RotationAxis, run.a.model.CurvePointCount, run.a.model.RotationAngle});
  };
  EXPECT_FALSE(run.Run());
  ASSERT_EQ(frames.size(), 580U);

  struct Turn {
    Axis axis;
    int points;
    int frames;
  };
  std::vector<Turn> turns;
  std::vector<std::vector<float>> angles;
  for (const FrameSeen& f : frames) {
    if (turns.empty() || turns.back().axis != f.axis) {
      turns.push_back({f.axis, f.points, 0});
      angles.emplace_back();
    }
    EXPECT_EQ(f.points, turns.back().points) << "the model changes only between turns";
    ++turns.back().frames;
    angles.back().push_back(f.angle);
  }
  constexpr Axis z = Axis::Z;
  constexpr Axis y = Axis::Y;
  const Turn expected[] = {{z, 77, 57}, {y, 77, 58}, {z, 77, 58},  {y, 73, 58},  {z, 73, 58},
                           {y, 39, 58}, {z, 39, 58}, {y, 101, 58}, {z, 101, 58}, {y, 77, 58}};
  ASSERT_EQ(turns.size(), 11U);
  for (std::size_t t = 0; t < 10; ++t) {
    EXPECT_EQ(turns[t].axis, expected[t].axis) << "turn " << t + 1;
    EXPECT_EQ(turns[t].points, expected[t].points) << "turn " << t + 1;
    EXPECT_EQ(turns[t].frames, expected[t].frames) << "turn " << t + 1;
  }
  EXPECT_EQ(turns[10].axis, z) << "turn 11 is z with the line, as turn 3";
  EXPECT_EQ(turns[10].points, 77);
  // Turn 1 runs from 0 to 354.48; every later turn starts at 360.81 and then runs from 0.
  EXPECT_EQ(angles[0].front(), 0);
  EXPECT_FLOAT_EQ(angles[0].back(), 354.48F);
  for (std::size_t t = 1; t < 10; ++t) {
    EXPECT_FLOAT_EQ(angles[t][0], 360.81F) << "turn " << t + 1;
    EXPECT_EQ(angles[t][1], 0) << "turn " << t + 1;
    EXPECT_FLOAT_EQ(angles[t].back(), 354.48F) << "turn " << t + 1;
  }
}

TEST(TitleAnimation, TheFirstFrameDrawsCurveOneInYellowAndNoCyan) {
  Animation run("idle:1");
  EXPECT_FALSE(run.Run());
  EXPECT_EQ(run.Count(3), 0);
  // Curve 1 at 0 degrees about z, in the right copy and 470 pixels to the left.
  for (const auto& [x, y] : {std::pair{527, 271}, {560, 227}, {592, 183}}) {
    EXPECT_EQ(run.g.Pixel(x, y), 14) << x << "," << y;
    EXPECT_EQ(run.g.Pixel(x - 470, y), 14) << x - 470 << "," << y;
  }
  EXPECT_EQ(run.g.Pixel(0, 0), 0) << "no trail of an empty picture at the screen corner";
  EXPECT_EQ(run.Count(14, 0, 319), run.Count(14, 320, 639)) << "two equal copies";
}

TEST(TitleAnimation, TheTrailGrowsAndTheTurnEndWipesBothAreas) {
  std::vector<int> cyan;
  std::vector<int> outside;  // pixels drawn outside the two wipe areas
  Animation run("idle:59");
  run.platform.onDelay = [&](double) {
    cyan.push_back(run.Count(3));
    outside.push_back(testing_support::CountPixels(run.g, [](int x, int y, int c) {
      const bool inside = y >= 171 && y <= 282 && ((x >= 1 && x <= 172) || (x >= 480 && x <= 638));
      return !inside && c != 0;
    }));
  };
  EXPECT_FALSE(run.Run());
  ASSERT_EQ(cyan.size(), 59U);
  EXPECT_EQ(cyan[0], 0);
  EXPECT_GT(cyan[1], 0);
  EXPECT_GT(cyan[56], cyan[10]) << "the trail of turn 1 builds up";
  // Frame 58 turns the last picture cyan, wipes, and draws the first picture of turn 2; frame
  // 59 then draws that picture's trail only.
  EXPECT_EQ(cyan[57], 0);
  EXPECT_GT(cyan[58], 0);
  EXPECT_LT(cyan[58], cyan[10]);
  for (std::size_t f = 0; f < outside.size(); ++f) EXPECT_EQ(outside[f], 0) << "frame " << f + 1;
}

TEST(TitleAnimation, AStillTitleKeepsItsFirstPictureAndStillTakesItsKeys) {
  Animation first("idle:1");
  EXPECT_FALSE(first.Run());
  for (const char* keys : {"idle:40 enter", "idle:3 esc", "enter"}) {
    Animation still(keys);
    still.a.still = true;
    int frames = 0;
    still.platform.onDelay = [&](double) { ++frames; };
    EXPECT_TRUE(still.Run()) << keys;
    EXPECT_EQ(frames, 1) << keys << ": only the first picture waits its frame";
    EXPECT_EQ(still.Count(3), 0) << keys << ": no trail";
    EXPECT_EQ(still.g.Screen().Pixels(), first.g.Screen().Pixels()) << keys << ": the first picture";
  }
}

TEST(TitleAnimation, AKeyReadInAFrameEndsTheLoopAfterThatFrame) {
  struct Case {
    const char* keys;
    int frames;
    gfx::Key ended;
  };
  const Case cases[] = {
      {"enter", 1, gfx::kEnterKey},
      {"esc", 1, gfx::kEscKey},
      {"idle:5 enter", 6, gfx::kEnterKey},
      {"a up f1 idle:2 esc", 6, gfx::kEscKey},  // other keys are read one a frame and change nothing
      {"enter esc", 1, gfx::kEnterKey},         // the key after the one that ended it stays unread
  };
  for (const Case& c : cases) {
    Animation run(c.keys);
    int frames = 0;
    run.platform.onDelay = [&](double) { ++frames; };
    EXPECT_TRUE(run.Run()) << c.keys;
    EXPECT_EQ(frames, c.frames) << c.keys;
    EXPECT_EQ(run.ended, c.ended) << c.keys;
    EXPECT_EQ(run.p.KeyCode, gfx::CharacterCode(c.ended)) << c.keys;
    EXPECT_DOUBLE_EQ(run.platform.VirtualSeconds(), 0.1 * c.frames) << c.keys << ": the last frame waits too";
    EXPECT_GT(run.Count(14), 0) << c.keys << ": the yellow curve stays";
    if (c.frames > 1) {
      EXPECT_GT(run.Count(3), 0) << c.keys << ": the trail stays";
    }
  }
  Animation twice("enter idle:2 esc");
  EXPECT_TRUE(twice.Run());
  EXPECT_TRUE(twice.Run()) << "a second animation starts afresh";
  EXPECT_EQ(twice.ended, gfx::kEscKey);
  EXPECT_EQ(twice.a.model.RotationAngle, 6.33F * 2);
}

}  // namespace
}  // namespace vortana::titlecurve
