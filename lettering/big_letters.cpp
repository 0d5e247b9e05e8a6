// The big filled letters: outline, inner contour and a flood fill from the glyph's seed.
#include "lettering/big_letters.hpp"

#include "lettering/big_font.hpp"

namespace vortana::lettering {

void SetBigLetterPassColours(ColourTables& colours, int pass) {
  if (pass == 1) {
    colours.ColorMap[1] = 8;
    colours.ColorMap2[1] = 8;
  } else if (pass == 2) {
    colours.ColorMap[2] = 3;
    colours.ColorMap2[2] = 11;
  }
}

void DrawBigLetter(gfx::Graphics& g, const ColourTables& colours, std::string_view code, int x, int y, int scale,
                   int pass) {
  const BigGlyph* glyph = FindBigGlyph(code);
  if (glyph == nullptr) return;

  const int outlineColour = colours.ColorMap2.at(static_cast<std::size_t>(pass));
  const int fillColour = colours.ColorMap.at(static_cast<std::size_t>(pass));
  auto plotAt = [&](PixelOffset o) { g.PlotPoint(static_cast<float>(x + o.dx), static_cast<float>(y + o.dy)); };

  g.SetDrawScale(scale);
  plotAt(glyph->outlineStart);
  g.SetDrawColour(outlineColour);
  for (std::string_view part : glyph->outline) g.Draw(part);
  if (glyph->HasContour()) {
    plotAt(glyph->contourStart);
    for (std::string_view part : glyph->contour) g.Draw(part);
  }
  const auto seedX = static_cast<float>(x + glyph->seed.dx);
  const auto seedY = static_cast<float>(y + glyph->seed.dy);
  if (glyph->seedColour == SeedColour::One) {
    g.PlotPoint(seedX, seedY, 1);
  } else {
    g.PlotPoint(seedX, seedY);
  }
  g.FloodFill(fillColour, outlineColour);
  g.SetDrawScale(4);
}

}  // namespace vortana::lettering
