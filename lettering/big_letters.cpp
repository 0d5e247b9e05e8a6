// The big filled letters: outline, inner contour and a flood fill from the glyph's seed.
#include "lettering/big_letters.hpp"

#include "lettering/big_font.hpp"

namespace vortana::lettering {

// Run this before DrawBigLetter for the same pass: that function only reads the tables, whose
// entries start at 0.
void SetBigLetterPassColours(ColourTables& colours, BigLetterPass pass) {
  const std::size_t i = ColourIndex(pass);
  if (pass == BigLetterPass::Shadow) {
    // Equal fill and outline make the shadow one solid shape, while the face's 3 inside 11 keeps a
    // visible rim.
    colours.ColorMap[i] = 8;
    colours.ColorMap2[i] = 8;
  } else {
    colours.ColorMap[i] = 3;
    colours.ColorMap2[i] = 11;
  }
}

void DrawBigLetter(gfx::Graphics& g, const ColourTables& colours, std::string_view code, int x, int y, int scale,
                   BigLetterPass pass) {
  const BigGlyph* glyph = FindBigGlyph(code);
  if (glyph == nullptr) return;

  const int outlineColour = colours.ColorMap2[ColourIndex(pass)];
  const int fillColour = colours.ColorMap[ColourIndex(pass)];
  // Offsets are added as plain pixels; `scale` reaches only the strokes, so changing it leaves the
  // starts and the seed where they were.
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
  // The fill takes no coordinates: it spreads from the seed just plotted, so the seed must lie
  // inside a closed outline.
  g.FloodFill(fillColour, outlineColour);
  g.SetDrawScale(4);
}

}  // namespace vortana::lettering
