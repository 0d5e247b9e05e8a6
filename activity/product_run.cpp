// The product run: the dark strip with its prompt, the check of the definition, the dotted
// guides at the four end points, and random points of the open rectangle AxB with their
// projections on both axes until ENTER; then the clean-up that wipes the strip and the guides
// and gives back the end points of a rejected definition.
#include "activity/product_run.hpp"

#include <cmath>

#include "activity/plane_geometry.hpp"
#include "words/screens.hpp"
#include "lettering/text_renderer.hpp"

namespace vortana::activity {
namespace {

using namespace gfx::colour;

// Paints the strip under the plane, rows 321 to 348, from x = 1 to x = 1 + length.
void PaintStrip(gfx::Graphics& g, int colour, int length) {
  for (int counter = 1; counter <= 28; ++counter) {
    g.PlotPoint(1, static_cast<float>(320 + counter));
    g.SetDrawColour(colour);
    g.Stroke(length, 0);
  }
}

// The guide of an end point v of A: a white tick on the x axis and dots on the odd rows of
// its column.
void GuideOfA(gfx::Graphics& g, int v, int dotColour) {
  const auto x = static_cast<float>(plane::PlaneX(v));
  g.PlotPoint(x, plane::kOriginY + 1);
  g.SetDrawColour(kWhite);
  g.Stroke(0, -2);
  for (int y = 5; y <= 315; y += 2) g.PlotPoint(x, static_cast<float>(y), dotColour);
}

// The guide of an end point w of B: a white tick on the y axis and a dot in every third
// column of its row.
void GuideOfB(gfx::Graphics& g, int w, int dotColour) {
  const auto y = static_cast<float>(plane::PlaneY(w));
  g.PlotPoint(plane::kOriginX - 1, y);
  g.SetDrawColour(kWhite);
  g.Stroke(2, 0);
  for (int x = 10; x <= 580; x += 3) g.PlotPoint(static_cast<float>(x), y, dotColour);
}

void Guides(gfx::Graphics& g, const ActivityState& state, int dotColour) {
  GuideOfA(g, state.A1, dotColour);
  GuideOfA(g, state.A2, dotColour);
  GuideOfB(g, state.B1, dotColour);
  GuideOfB(g, state.B2, dotColour);
}

void ShowReturnPrompt(gfx::Graphics& g) {
  for (int pass = 1; pass <= 2; ++pass) lettering::DrawText(g, words::screens::kReturnPrompt, kWhite, pass);
}

}  // namespace

ProductRain StartProductRun(gfx::Graphics& g, ActivityState& state) {
  PaintStrip(g, kDarkGrey, 582);
  ShowReturnPrompt(g);

  if (state.A2 < state.A1 || state.B2 < state.B1) {
    // A crossed interval: keep the user's end points for the clean-up and run on A = B = (0; 0),
    // which shows no product.
    state.Saved = static_cast<const EndPoints&>(state);
    state.DefinitionFailed = true;
    state.A1 = state.A2 = state.B1 = state.B2 = 0;
    for (int pass = 1; pass <= 2; ++pass) {
      lettering::DrawText(g, words::screens::kRefusedTop, kYellow, pass);
      lettering::DrawText(g, words::screens::kRefusedBottom, kYellow, pass);
    }
  }

  Guides(g, state, kBlack);

  // The points lie strictly between the guides: columns PlaneX(A1) + 1 to PlaneX(A2) - 1, and
  // raw rows from RawRow(B1) - 1 up to RawRow(B2) + 1, squeezed to the plane's rows.
  ProductRain rain;
  rain.left = static_cast<float>(plane::PlaneX(state.A1) + 1);
  rain.spanX = static_cast<float>(plane::PlaneX(state.A2) - plane::PlaneX(state.A1));
  rain.rawTop = static_cast<float>(plane::RawRow(state.B1));
  rain.spanY = static_cast<float>(plane::RawRow(state.B1) - plane::RawRow(state.B2));
  rain.colour = state.ColorChoice;
  rain.hasArea = state.A2 != state.A1 && state.B2 != state.B1;
  return rain;
}

void RainPoint(gfx::Graphics& g, const ProductRain& rain) {
  const float r = g.Random();
  const float x = rain.left + std::floor((rain.spanX - 1) * r);
  g.PlotPoint(x, plane::kOriginY, rain.colour);
  const float s = g.Random();
  const float offsetY = 1 + std::floor((rain.spanY - 1) * s);
  const float y = plane::SqueezedRow(rain.rawTop - offsetY);
  g.PlotPoint(plane::kOriginX, y, rain.colour);
  // A row above the first a point may take is left alone (the projection is still drawn).
  if (rain.hasArea && y > static_cast<float>(rain.firstRow) - 0.5F) g.PlotPoint(x, y, rain.colour);
}

void ClearRun(gfx::Graphics& g, ActivityState& state) {
  PaintStrip(g, kGrey, 637);
  // The guides are wiped where the run drew them, before a refused definition's end points
  // come back.
  Guides(g, state, kGrey);
  if (state.DefinitionFailed) {
    state.DefinitionFailed = false;
    static_cast<EndPoints&>(state) = state.Saved;
  }
}

}  // namespace vortana::activity
