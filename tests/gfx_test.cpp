// The graphics and input layer: the drawing language, the fill, PlotPoint, traps, random.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "gfx/graphics.hpp"
#include "gfx/headless/headless_platform.hpp"

namespace vortana::gfx {
namespace {

using Pixels = std::set<std::pair<int, int>>;

// Each test gets a fixture of its own, so the screen, the pen, the draw colour and the scale start
// afresh. The script is empty, as these tests draw and never poll.
struct Screen : ::testing::Test {
  HeadlessPlatform platform{{}, 1};
  // Built on `platform`, so it has to stay declared after it: members are initialised in order of
  // declaration.
  Graphics g{platform};

  // Reads the whole screen back pixel by pixel, so a stray pixel far from the shape shows up in a
  // comparison as well as a missing one.
  Pixels Coloured(int colour) const {
    Pixels out;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        if (g.Pixel(x, y) == colour) out.insert({x, y});
    return out;
  }
  int Count(int colour) const { return static_cast<int>(Coloured(colour).size()); }
  // A closed box outline in `colour` from (x0, y0) to (x1, y1).
  void Box(int x0, int y0, int x1, int y1, int colour) {
    // Each side starts where the last one ended and the fourth returns to (x0, y0). The corners
    // are plotted twice, and the outline has no gap a fill could leak through.
    g.DrawLine(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1), static_cast<float>(y0), colour);
    g.DrawLine(static_cast<float>(x1), static_cast<float>(y0), static_cast<float>(x1), static_cast<float>(y1), colour);
    g.DrawLine(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x0), static_cast<float>(y1), colour);
    g.DrawLine(static_cast<float>(x0), static_cast<float>(y1), static_cast<float>(x0), static_cast<float>(y0), colour);
  }
};

TEST_F(Screen, EveryMoveCommandDrawsBothEndsAndMovesThePen) {
  struct Case {
    const char* command;
    int dx, dy;
  };
  const Case cases[] = {{"u3", 0, -3}, {"d3", 0, 3}, {"l3", -3, 0}, {"r3", 3, 0},
                        {"e3", 3, -3}, {"f3", 3, 3}, {"g3", -3, 3}, {"h3", -3, -3}};
  for (const Case& c : cases) {
    g.ClearScreen();
    // The pen pixel is plotted in colour 0, so finding colour 4 at (100, 100) later proves that
    // the move itself plotted its starting end.
    g.PlotPoint(100, 100, 0);
    g.Draw("c4");
    g.Draw(c.command);
    Pixels expected;
    // The deltas are 0 or 3 either way, so the division is exact: e3 gives (100, 100), (101, 99),
    // (102, 98), (103, 97).
    for (int i = 0; i <= 3; ++i) expected.insert({100 + c.dx * i / 3, 100 + c.dy * i / 3});
    EXPECT_EQ(Coloured(4), expected) << c.command;
    EXPECT_EQ(g.PenPosition().x, 100 + c.dx) << c.command;
    EXPECT_EQ(g.PenPosition().y, 100 + c.dy) << c.command;
  }
}

TEST_F(Screen, ScaleMultipliesStepsAndTruncates) {
  // Each moving axis changes by trunc(n * S / 4).
  struct Case {
    const char* scale;
    const char* move;
    int expected;
  };
  // s3 r3 is 9 / 4 = 2.25, so 2; s6 e3 is 18 / 4 = 4.5, so 4. The last case tells truncation from
  // rounding to the nearest: 255 / 4 = 63.75 must give 63, not 64.
  const Case cases[] = {{"s4", "r5", 5}, {"s8", "r5", 10}, {"s12", "r5", 15}, {"s1", "r5", 1},
                        {"s3", "r3", 2}, {"s2", "r1", 0},  {"s6", "e3", 4},   {"s255", "r1", 63}};
  for (const Case& c : cases) {
    // Brings the pen back to 200 for the subtraction below. The scale is not reset, but each case
    // sets its own.
    g.PlotPoint(200, 200, 0);
    g.Draw(c.scale);
    g.Draw(c.move);
    EXPECT_EQ(g.PenPosition().x - 200, c.expected) << c.scale << " " << c.move;
  }
}

TEST_F(Screen, ColourAndScalePersistAcrossStringsAndPlotPointLeavesColourAlone) {
  EXPECT_EQ(g.DrawColor(), 15);
  EXPECT_EQ(g.DrawScale(), 4);
  // Colour 3 and scale 8 must outlive this string: the r1 below moves 1 * 8 / 4 = 2 pixels, from x
  // = 10 to x = 12.
  g.Draw("c 03 s8");
  g.PlotPoint(10, 10, 5);
  // With no colour given the pen pixel turns white (15), yet the draw colour must stay 3.
  g.PlotPoint(10, 10);
  g.Draw("r1");
  EXPECT_EQ(g.DrawColor(), 3);
  EXPECT_EQ(g.Pixel(10, 10), 3);  // the stroke covers the white pen pixel
  EXPECT_EQ(g.Pixel(12, 10), 3);
  EXPECT_EQ(g.PenPosition().x, 12);
}

TEST_F(Screen, BlanksLeadingZerosAndReferences) {
  g.PlotPoint(50, 50, 0);
  // Reads as c04 r010: colour 4, then ten steps right at scale 4, from x = 50 to x = 60.
  g.Draw(" c 0 4   r0 10 ");  // blanks are ignored everywhere, even inside a number
  EXPECT_EQ(g.PenPosition().x, 60);
  EXPECT_EQ(g.Pixel(60, 50), 4);
  const float scale = 8.4F;
  const std::int16_t colour = 9;
  // The values are matched to the "=" signs in order, whatever their type: 8.4 becomes scale 8 and
  // 9 the colour.
  g.Draw("s=c=", {scale, colour});
  EXPECT_EQ(g.DrawScale(), 8);
  EXPECT_EQ(g.DrawColor(), 9);
  g.Draw("s=", {2.5F});  // halves round to even
  EXPECT_EQ(g.DrawScale(), 2);
  // Together with 2.5 above this rules out other roundings: halves up would give 3 and 4,
  // truncation 2 and 3.
  g.Draw("s=", {3.5F});
  EXPECT_EQ(g.DrawScale(), 4);
}

TEST_F(Screen, UnparsableStringsThrowWithTheStringAndPosition) {
  struct Case {
    const char* text;
    std::size_t position;
  };
  // Positions count from 0. A missing number or comma is reported at the end of the text ("r" at
  // 1, "p 7" at 3), a number out of range where its digits start ("c16" at 1), and an "=" with no
  // value to take at the "=" itself.
  const Case cases[] = {{"r4 x3", 3}, {"r", 1}, {"c16", 1}, {"s0", 1}, {"p 7", 3}, {"r99999", 1}, {"c=", 1}};
  for (const Case& c : cases) {
    try {
      g.Draw(c.text);
      ADD_FAILURE() << c.text << " was accepted";
    } catch (const DrawSyntaxError& e) {
      EXPECT_EQ(e.position, c.position) << c.text;
      EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(g.Draw("c1", {1.0F}), DrawSyntaxError);  // a reference with no "="
}

TEST_F(Screen, LinesAreClippedAndThePenMayLeaveTheScreen) {
  g.PlotPoint(-100, 5);
  // From x = -100 to x = 800 along row 5: 901 steps' ends, of which just the 640 columns on screen
  // are plotted. The pen itself is not clipped and stands at 800.
  g.Draw("c2 r900");
  EXPECT_EQ(Count(2), kScreenWidth);
  EXPECT_EQ(g.PenPosition().x, 800);
  // Goes down to row 15 while off screen, then left to x = -200, which crosses the screen once
  // more and adds a second full row.
  g.Draw("d10 l1000");
  EXPECT_EQ(Count(2), 2 * kScreenWidth);
  g.PlotPoint(1e9F, -1e9F);  // far away, nothing plotted, nothing overflows
  // Colour 2 is still in force, so a coordinate that wrapped round onto the screen would raise the
  // count below.
  g.Draw("g999 h999 f32767 s255 e32767");
  EXPECT_EQ(Count(2), 2 * kScreenWidth);
}

TEST_F(Screen, PlotPointRoundsHalvesToEven) {
  struct Case {
    float x, y;
    int px, py;
  };
  // The halves go to the even neighbour, 0.5 to 0, 1.5 to 2 and 2.5 to 2, also below zero: -0.5
  // becomes 0, which is on the screen. The others go to the nearest whole number.
  const Case cases[] = {{0.5F, 1.5F, 0, 2}, {2.5F, 3.49F, 2, 3}, {298.25F, 299.75F, 298, 300}, {-0.5F, 10.5F, 0, 10}};
  for (const Case& c : cases) {
    g.PlotPoint(c.x, c.y, 6);
    EXPECT_EQ(g.PenPosition().x, c.px);
    EXPECT_EQ(g.PenPosition().y, c.py);
  }
  g.ClearScreen();
  g.PlotPoint(7, 8);
  EXPECT_EQ(g.Pixel(7, 8), 15);  // no colour given: white
}

TEST_F(Screen, FillPaintsTheInsideOfAShapeWithAHole) {
  Box(100, 100, 200, 160, 15);
  Box(130, 120, 170, 140, 15);  // a hole: its inside is not reachable
  // The seed pixel gets a colour that is neither fill nor border. The count below includes it, so
  // the fill has to repaint it.
  g.PlotPoint(105, 105, 1);
  g.Draw("p 7,15");
  EXPECT_EQ(g.Pixel(101, 101), 7);
  EXPECT_EQ(g.Pixel(199, 159), 7);
  EXPECT_EQ(g.Pixel(150, 130), 0);  // inside the hole
  EXPECT_EQ(g.Pixel(99, 100), 0);   // outside
  // The inside of the outer box is x 101..199 by y 101..159, 99 * 59 pixels. The inner box is
  // taken off together with its outline, x 130..170 by y 120..140, 41 * 21.
  EXPECT_EQ(Count(7), 99 * 59 - 41 * 21);
}

TEST_F(Screen, FillRunsToTheScreenEdgesAndNotAcrossBorders) {
  g.PlotPoint(320, 0);
  // The wall runs from row 0 to row 349, so it touches both screen edges and leaves no way round.
  // The columns left of it are 0..319, hence 320 * kScreenHeight below.
  g.Draw("c15 d349");  // splits the screen
  g.PlotPoint(10, 10, 0);
  g.Draw("p 4,15");
  EXPECT_EQ(Count(4), 320 * kScreenHeight);
  EXPECT_EQ(g.Pixel(0, 0), 4);
  EXPECT_EQ(g.Pixel(319, 349), 4);
  EXPECT_EQ(g.Pixel(321, 5), 0);
}

TEST_F(Screen, FillDoesNothingOnItsBorderColour) {
  Box(10, 10, 20, 20, 15);
  // No colour is given, so the pen pixel is white like the outline: the fill starts on its own
  // border colour.
  g.PlotPoint(10, 10);
  g.Draw("p 7,15");
  EXPECT_EQ(Count(7), 0);
}

TEST_F(Screen, FillReachesRegionsThroughPixelsAlreadyOfTheFillColour) {
  // Whole rows of the fill colour between the seed and the rest of the region must not stop
  // the fill: every pixel connected to the seed is filled once.
  Box(50, 50, 300, 200, 15);
  // The rows reach from wall to wall (x 51..299), so the lower part of the box can be reached only
  // through pixels that already have the fill colour.
  for (int y = 100; y <= 102; ++y) g.DrawLine(51, static_cast<float>(y), 299, static_cast<float>(y), 7);
  g.PlotPoint(60, 60, 3);  // the seed sits above the grey rows
  g.Draw("p 7,15");
  EXPECT_EQ(g.Pixel(200, 150), 7);
  EXPECT_EQ(g.Pixel(299, 199), 7);
  // The whole inside, x 51..299 by y 51..199, the three grey rows included.
  EXPECT_EQ(Count(7), 249 * 149);
  // And points of other colours inside are painted over, white ones survive.
  g.PlotPoint(120, 150, 9);
  g.PlotPoint(130, 150, 15);
  // Almost all of the inside is grey by now. The second fill still has to travel through it to
  // reach the point at (120, 150), and go round the white one, which is a border pixel.
  g.PlotPoint(60, 60, 1);
  g.Draw("p 7,15");
  EXPECT_EQ(g.Pixel(120, 150), 7);
  EXPECT_EQ(g.Pixel(130, 150), 15);
}

TEST_F(Screen, FillOfTheWholeScreenAndAWindingMaze) {
  g.PlotPoint(0, 0, 0);
  g.Draw("p 5,15");
  EXPECT_EQ(Count(5), kScreenPixels);
  // A comb of walls: the fill has to turn back many times.
  g.ClearScreen();
  // Walls stand at x = 10, 14, 18 and so on, and the gap alternates: x = 10 (10 / 4 = 2, even) is
  // open below row 344, x = 14 (3, odd) is open above row 5. The free path snakes up and down
  // across the screen.
  for (int x = 10; x < 630; x += 4) {
    const float top = (x / 4) % 2 == 0 ? 0.0F : 5.0F;
    const float bottom = (x / 4) % 2 == 0 ? 344.0F : 349.0F;
    g.DrawLine(static_cast<float>(x), top, static_cast<float>(x), bottom, 15);
  }
  g.PlotPoint(0, 0, 0);
  g.Draw("p 6,15");
  // Wall pixels are 15 and filled ones 6, so a black pixel left over would be a passage the fill
  // missed.
  EXPECT_EQ(Count(0), 0);
}

TEST_F(Screen, DrawLineAndEllipse) {
  g.DrawLine(10, 10, 20, 15, 2);
  // x spans 10 and y only 5, so x is the major axis and columns 10 to 20 get one pixel each.
  EXPECT_EQ(Count(2), 11);  // one pixel per column of the major axis
  EXPECT_EQ(g.Pixel(10, 10), 2);
  EXPECT_EQ(g.Pixel(20, 15), 2);
  g.DrawEllipse(100, 100, 2, 3);
  EXPECT_EQ(g.Pixel(102, 100), 3);
  EXPECT_EQ(g.Pixel(98, 100), 3);
  EXPECT_EQ(g.Pixel(100, 99), 3);
  EXPECT_EQ(g.Pixel(100, 101), 3);
  EXPECT_EQ(g.Pixel(100, 100), 0);
  // The outline must stay within 2 columns and 1 row of the centre: a radius of 2 counts in full
  // across and is squashed down the screen.
  for (const auto& [x, y] : Coloured(3)) {
    EXPECT_LE(std::abs(x - 100), 2);
    EXPECT_LE(std::abs(y - 100), 1);
  }
}

TEST_F(Screen, SoundIsRecordedAsAskedAndBadTonesAreRefused) {
  g.PlaySound(200, 0.01);
  g.PlaySound(100, 0.01);
  ASSERT_EQ(platform.Tones().size(), 2U);
  EXPECT_EQ(platform.Tones()[0].hz, 200);
  EXPECT_EQ(platform.Tones()[1].ticks, 0.01);
  // A tone the layer refuses is reported by an exception to the caller.
  EXPECT_THROW(g.PlaySound(20, 1), std::invalid_argument);
}

TEST_F(Screen, RandomStaysInsideTheUnitInterval) {
  g.SeedRandom(42);
  // Each starts at the opposite end of the interval, so the draws pull them apart. In 200000 even
  // draws about 200 fall within 0.001 of either end.
  float low = 1, high = 0;
  for (int i = 0; i < 200000; ++i) {
    const float r = g.Random();
    ASSERT_GE(r, 0.0F);
    ASSERT_LT(r, 1.0F);
    low = std::min(low, r);
    high = std::max(high, r);
  }
  EXPECT_LT(low, 0.001F);
  EXPECT_GT(high, 0.999F);
  // A fixed seed wins over the clock.
  g.FixSeed(7);
  // After FixSeed this restarts the same sequence each time, so the first number after each call
  // must be equal.
  g.SeedRandomFromClock();
  const float first = g.Random();
  g.SeedRandomFromClock();
  EXPECT_EQ(g.Random(), first);
}

// --- keyboard and traps -------------------------------------------------------------------

struct Keys : ::testing::Test {
  // `g` refers to the platform, so it is declared after it and destroyed before it.
  std::unique_ptr<HeadlessPlatform> platform;
  std::unique_ptr<Graphics> g;
  // The traps whose handlers ran, in order. Script does not clear it.
  std::vector<KeyTrap> handled;

  // Must come first in a test, since both pointers are null until then. It binds a recording
  // handler to each trap but switches none on, so arrows reach the poll until the test calls
  // KeyTrapOn.
  void Script(const char* tokens) {
    platform = std::make_unique<HeadlessPlatform>(ParseKeyScript(tokens), 1);
    g = std::make_unique<Graphics>(*platform);
    for (const KeyTrap t : kKeyTraps) g->BindKeyTrap(t, [this, t] { handled.push_back(t); });
  }
};

TEST_F(Keys, PollReturnsCharactersAndExtendedKeys) {
  Script("enter esc space a f1 f10 up");
  EXPECT_EQ(g->PollKey(), kEnterKey);
  EXPECT_EQ(g->PollKey(), kEscKey);
  EXPECT_EQ(g->PollKey(), kSpaceKey);
  EXPECT_EQ(g->PollKey(), (Key{false, 'a'}));
  EXPECT_EQ(g->PollKey(), (Key{true, scan::kF1}));
  EXPECT_EQ(g->PollKey(), (Key{true, 68}));  // F10
  EXPECT_EQ(g->PollKey(), kUpKey);           // trap off: the arrow reaches the poll
  EXPECT_THROW(g->PollKey(), ProgramStopped);
  // Seven keys were read, and the poll that threw counts too.
  EXPECT_EQ(g->Polls(), 8);
}

TEST_F(Keys, IdleStepsFindNothing) {
  Script("idle:3 a");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(g->PollKey(), std::nullopt);
  EXPECT_EQ(g->PollKey(), (Key{false, 'a'}));
}

TEST_F(Keys, ATrappedArrowRunsItsHandlerAtThePollOneKeyAPoll) {
  Script("left left up b");
  for (const KeyTrap t : kKeyTraps) g->KeyTrapOn(t);
  // A press taken by a handler is not returned, so the poll finds nothing. The two lefts need two
  // polls: one poll never runs two handlers.
  EXPECT_EQ(g->PollKey(), std::nullopt);
  EXPECT_EQ(g->PollKey(), std::nullopt);
  EXPECT_EQ(g->PollKey(), std::nullopt);
  EXPECT_EQ(g->PollKey(), (Key{false, 'b'}));
  EXPECT_EQ(handled, (std::vector<KeyTrap>{KeyTrap::Left, KeyTrap::Left, KeyTrap::Up}));
  EXPECT_EQ(g->TrapStateOf(KeyTrap::Left), TrapState::On);  // re-armed after its handler
}

TEST_F(Keys, AHandlerThatSwitchesItsOwnTrapOffIsNotReArmed) {
  Script("right right");
  // Replaces the recording handler that Script bound, so the single entry in `handled` comes from
  // this one.
  g->BindKeyTrap(KeyTrap::Right, [this] {
    EXPECT_EQ(g->TrapStateOf(KeyTrap::Right), TrapState::Running);
    g->KeyTrapOff(KeyTrap::Right);
    handled.push_back(KeyTrap::Right);
  });
  g->KeyTrapOn(KeyTrap::Right);
  EXPECT_EQ(g->PollKey(), std::nullopt);
  EXPECT_EQ(g->TrapStateOf(KeyTrap::Right), TrapState::Off);
  // Had the trap been armed again after the handler, this press would have been swallowed too.
  EXPECT_EQ(g->PollKey(), kRightKey);  // the next press goes to the poll
  EXPECT_EQ(handled.size(), 1U);
}

TEST_F(Keys, SwitchingATrapOffDropsItsPendingPress) {
  Script("down a");
  g->KeyTrapOn(KeyTrap::Down);
  g->KeyTrapOff(KeyTrap::Left);  // another key's trap: nothing dropped
  // The press of down is still waiting in the script, and no poll has happened yet. Switching off
  // its own armed trap discards it, so the first poll already gives 'a'.
  g->KeyTrapOff(KeyTrap::Down);
  EXPECT_EQ(g->PollKey(), (Key{false, 'a'}));
  EXPECT_TRUE(handled.empty());
  // A trap that was already off leaves the press to the poll.
  Script("down");
  g->KeyTrapOff(KeyTrap::Down);
  EXPECT_EQ(g->PollKey(), kDownKey);
}

TEST_F(Keys, ScriptErrorsNameTheToken) {
  // Names are case-sensitive (f1 is a key, F1 is not), and a plain character token is a single
  // character, so "ab" is refused. A good token goes before each so that the message has to pick
  // out the right one.
  for (const char* bad : {"enterr", "f11", "f0", "idle:", "idle:-1", "idle:x", "ab", "F1"}) {
    try {
      ParseKeyScript(std::string("enter ") + bad);
      ADD_FAILURE() << bad;
    } catch (const ScriptError& e) {
      EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
    }
  }
  // An idle stretch of no polls is accepted but leaves no step.
  EXPECT_EQ(ParseKeyScript("  idle:0  ").size(), 0U);
}

}  // namespace
}  // namespace vortana::gfx
