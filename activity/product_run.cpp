// The product run: the dark strip with its prompt, the check of the definition, the dotted
// guides at the four end points, and random points of the open rectangle AxB with their
// projections on both axes until ENTER; then the clean-up that wipes the strip and the guides
// and gives back the end points of a rejected definition.
#include "activity/product_run.hpp"

#include <cmath>
#include <string_view>

#include "gfx/keys.hpp"
#include "lettering/text_renderer.hpp"

namespace vortana::activity {
namespace {

constexpr int kWhite = 15;
constexpr int kYellow = 14;

// Paints the strip under the plane, rows 321 to 348, from x = 1 on, `length` DRAW units long.
void PaintStrip(gfx::Graphics& g, std::string_view colour, std::string_view length) {
  for (int counter = 1; counter <= 28; ++counter) {
    g.PlotPoint(1, static_cast<float>(320 + counter));
    g.Draw(colour);
    g.Draw(length);
  }
}

// The guide of an end point v of A: a white tick on the x axis and dots on the odd rows of
// column 20 v + 30.
void GuideOfA(gfx::Graphics& g, int v, int dotColour) {
  const auto x = static_cast<float>(20 * v + 30);
  g.PlotPoint(x, 301);
  g.Draw("c15");
  g.Draw("u2");
  for (int y = 5; y <= 315; y += 2) g.PlotPoint(x, static_cast<float>(y), dotColour);
}

// The guide of an end point w of B: a white tick on the y axis and a dot in every third
// column of row 300 - 15 w.
void GuideOfB(gfx::Graphics& g, int w, int dotColour) {
  const auto y = static_cast<float>(300 - 15 * w);
  g.PlotPoint(29, y);
  g.Draw("c15");
  g.Draw("r2");
  for (int x = 10; x <= 580; x += 3) g.PlotPoint(static_cast<float>(x), y, dotColour);
}

void Guides(gfx::Graphics& g, const ActivityState& state, int dotColour) {
  GuideOfA(g, state.A1, dotColour);
  GuideOfA(g, state.A2, dotColour);
  GuideOfB(g, state.B1, dotColour);
  GuideOfB(g, state.B2, dotColour);
}

void ShowReturnPrompt(gfx::Graphics& g) {
  g.Draw("s4");
  for (int pass = 1; pass <= 2; ++pass) {
    lettering::DrawText(g, "APERTE ENTER PARA VOLTAR", 200 - pass, 338, kWhite);
  }
}

}  // namespace

void RunProductUntilEnter(gfx::Graphics& g, ActivityState& state, gfx::KeyState& keys) {
  PaintStrip(g, "c8", "r582");
  ShowReturnPrompt(g);

  if (state.A2 < state.A1 || state.B2 < state.B1) {
    // A crossed interval: keep the user's end points for the clean-up and run on A = B = (0; 0),
    // which shows no product.
    state.SavedA1 = state.A1;
    state.SavedA2 = state.A2;
    state.SavedB1 = state.B1;
    state.SavedB2 = state.B2;
    state.DefinitionFailed = true;
    state.A1 = state.A2 = state.B1 = state.B2 = 0;
    for (int pass = 1; pass <= 2; ++pass) {
      lettering::DrawText(g, "FALHA NA DEFINIcmO", 20 - pass, 331, kYellow);
      lettering::DrawText(g, "  DE INTERVALOS   ", 23 - pass, 345, kYellow);
    }
  }

  Guides(g, state, 0);

  // The points lie strictly between the guides: columns 20 A1 + 31 to 20 A2 + 29, and raw
  // rows 300 - 20 B1 - 1 down to 300 - 20 B2 + 1, squeezed to the plane's 15-pixel unit.
  // The arithmetic is single precision: the points land where it puts them.
  const auto a1 = static_cast<float>(state.A1), a2 = static_cast<float>(state.A2);
  const auto b1 = static_cast<float>(state.B1), b2 = static_cast<float>(state.B2);
  const float spanX = 20 * (a2 - a1);
  const float spanY = 20 * (b2 - b1);
  const int colour = state.PointColor;
  const bool hasArea = a2 != a1 && b2 != b1;
  keys.KeyCode = 0;  // the SPACE that started the run does not count
  while (keys.KeyCode != gfx::keycode::kEnter) {
    g.PollInto(keys);
    const float r = g.Random();
    const float x = 20 * a1 + 31 + std::floor((spanX - 1) * r);
    g.PlotPoint(x, 300, colour);
    const float s = g.Random();
    const float offsetY = 1 + std::floor((spanY - 1) * s);
    const float yRaw = 300 - 20 * b1 - offsetY;
    const float y = 0.75F * yRaw + 75;
    g.PlotPoint(30, y, colour);
    if (hasArea) g.PlotPoint(x, y, colour);
  }
}

void ClearRun(gfx::Graphics& g, ActivityState& state) {
  PaintStrip(g, "c7", "r637");
  // The guides are wiped where the run drew them, before a rejected definition's end points
  // come back.
  Guides(g, state, 7);
  if (state.DefinitionFailed) {
    state.DefinitionFailed = false;
    state.A1 = state.SavedA1;
    state.A2 = state.SavedA2;
    state.B1 = state.SavedB1;
    state.B2 = state.SavedB2;
  }
}

}  // namespace vortana::activity
