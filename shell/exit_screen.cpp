// The exit screen, which asks whether to go on or to leave.
#include <array>
#include <string_view>

#include "gfx/figure.hpp"
#include "words/screens.hpp"
#include "lettering/text_renderer.hpp"
#include "shell/maker_mark.hpp"
#include "shell/screens.hpp"

namespace vortana::shell {
namespace {

// Grey border, blue inside, and a white frame whose left edge stops at y 10, below the mark.
constexpr gfx::Figure kBackground[] = {
    {0, 0, "c07", "r639 d349 l639 u349"},
    {20, 20, "", "p 1,7"},
    {0, 0, "c15", "r639 d349 l639 u339"},
};

// A big grey key cap with a grey arrow pointing right at its meaning: the upper one for ENTER,
// and the same 110 pixels lower for ESC.
constexpr gfx::Figure kKeyCap[] = {
    {80, 120, "c15 ", "r130 d040 l130 u040"},
    {85, 125, "", "p 7,15", 1},
    {80, 120, "c00 ", "r130 d040 l130 u040"},
    {78, 119, "c15 ", "r134 d042 l134 u042"},
    {250, 137, "c15", " r20 u3 f7 g7 u3 l20 u1 e2 u1 h2 u1"},
    {255, 142, "", "p 7,15", 1},
};
constexpr int kLowerCapShift = 110;

}  // namespace

void DrawExitScreen(gfx::Graphics& g) {
  using lettering::DrawText;
  gfx::DrawFigures(g, kBackground);
  DrawMakerMark(g);
  gfx::DrawFigures(g, kKeyCap);
  gfx::DrawFigures(g, kKeyCap, kLowerCapShift);

  namespace texts = words::screens;
  // The cap labels: two white passes, then four black ones, each a pixel further left, so the
  // black letters keep a white edge on their right.
  constexpr std::array<int, 6> kLabelColours{15, 15, 0, 0, 0, 0};
  for (int pass = 1; pass <= 6; ++pass) {
    const int colour = kLabelColours[static_cast<std::size_t>(pass) - 1];
    DrawText(g, texts::kEnterCap, colour, pass);
    DrawText(g, texts::kEscCap, colour, pass);
  }

  // The prompts: two grey passes under two white ones, a grey shadow on the right.
  constexpr std::array<int, 4> kPromptColours{7, 7, 15, 15};
  for (int pass = 1; pass <= 4; ++pass) {
    const int colour = kPromptColours[static_cast<std::size_t>(pass) - 1];
    DrawText(g, texts::kPressPrompt, colour, pass);
    DrawText(g, texts::kContinuePrompt, colour, pass);
    DrawText(g, texts::kLeavePrompt, colour, pass);
  }

  // The bottom lines, in a single pass: yellow, then two in cyan.
  DrawText(g, texts::kExitCreditTop, 14);
  DrawText(g, texts::kExitActivityName, 3);
  DrawText(g, texts::kExitCreditBottom, 3);
}

}  // namespace vortana::shell
