// The exit screen, which asks whether to go on or to leave, and the maker's mark in the
// top-left corner that the title, the activity screen and the exit screen all show.
#include <array>
#include <string_view>

#include "gfx/figure.hpp"
#include "shell/credits.hpp"
#include "shell/screens.hpp"
#include "shell/text_pass.hpp"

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
constexpr float kLowerCapShift = 110;

}  // namespace

void DrawMakerMark(gfx::Graphics& g) {
  // A "V" in the first cell, x 2 to 6 and y 2 to 6.
  g.Draw("c15");
  g.PlotPoint(2, 2);
  g.Draw("d2 f2 e2 u2");
  // A square-topped "A" in the second cell, x 8 to 11: the left leg with the bar, then the
  // top with the right leg.
  g.Draw("c15");
  g.PlotPoint(8, 2);
  g.Draw("d4 u2 r3");
  g.Draw("c15");
  g.PlotPoint(8, 2);
  g.Draw("r3 d4");
  // The box around them, x 0 to 13 and y 0 to 8.
  g.Draw("c15");
  g.PlotPoint(0, 0);
  g.Draw("r13 d08 l13 u08");
}

void DrawExitScreen(gfx::Graphics& g, lettering::Lettering& text) {
  gfx::DrawFigures(g, kBackground);
  DrawMakerMark(g);
  gfx::DrawFigures(g, kKeyCap);
  gfx::DrawFigures(g, kKeyCap, kLowerCapShift);

  // The cap labels: two white passes, then four black ones, each a pixel further left, so the
  // black letters keep a white edge on their right.
  constexpr std::array<std::int16_t, 6> kLabelColours{15, 15, 0, 0, 0, 0};
  for (text.I = 1; text.I <= 6; ++text.I) {
    BeginTextPass(g, text, 12, kLabelColours[static_cast<std::size_t>(text.I) - 1]);
    DrawTextLine(g, text, "ENTER", 95 - text.I, 150);
    DrawTextLine(g, text, " ESC ", 95 - text.I, 260);
    EndTextPass(g);
  }

  // The prompts: two grey passes under two white ones, a grey shadow on the right.
  constexpr std::array<std::int16_t, 4> kPromptColours{7, 7, 15, 15};
  for (text.I = 1; text.I <= 4; ++text.I) {
    BeginTextPass(g, text, 8, kPromptColours[static_cast<std::size_t>(text.I) - 1]);
    DrawTextLine(g, text, "PRESSIONE:", 250 - text.I, 55);
    DrawTextLine(g, text, "PARA CONTINUAR", 320 - text.I, 147);
    DrawTextLine(g, text, "PARA SAIR", 320 - text.I, 255);
    EndTextPass(g);
  }

  // The bottom lines, in a single pass: yellow, then two in cyan.
  text.I = 1;
  BeginTextPass(g, text, 4, 14);
  DrawTextLine(g, text, kExitCreditTop, 104, 310);
  text.ColorIndex = 3;
  DrawTextLine(g, text, "RELAcnES E FUNcnES # ATIVIDADE: VORTANA I", 114, 332);
  DrawTextLine(g, text, kExitCreditBottom, 89, 345);
  EndTextPass(g);
}

}  // namespace vortana::shell
