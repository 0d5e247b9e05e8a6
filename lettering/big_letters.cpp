// The big filled letters: outline, inner contour and a flood fill from the glyph's seed.
#include "lettering/big_letters.hpp"

#include <cstdint>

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

  const auto outlineColour = static_cast<std::int16_t>(colours.ColorMap2.at(static_cast<std::size_t>(pass)));
  const auto fillColour = static_cast<std::int16_t>(colours.ColorMap.at(static_cast<std::size_t>(pass)));
  auto plotAt = [&](PixelOffset o) { g.PlotPoint(static_cast<float>(x + o.dx), static_cast<float>(y + o.dy)); };

  g.Draw("s=", {static_cast<std::int16_t>(scale)});
  plotAt(glyph->outlineStart);
  g.Draw("c=", {outlineColour});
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
  g.Draw("p=,=", {fillColour, outlineColour});
}

}  // namespace vortana::lettering
