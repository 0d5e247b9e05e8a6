#include "lettering/big_letters.hpp"

#include <cmath>

#include "lettering/big_font.hpp"

namespace vortana::lettering {

void BigLetterRenderer(gfx::Graphics& g, Lettering& in) {
  // The pass number picks the colours; the entries stay for the rest of the run, so that text
  // asking for colour index 1 or 2 afterwards comes out in the shadow or face colour.
  const auto pass = static_cast<std::size_t>(std::nearbyint(in.I));
  if (pass == 1) {
    in.ColorMap[1] = 8;
    in.ColorMap2[1] = 8;
  } else if (pass == 2) {
    in.ColorMap[2] = 3;
    in.ColorMap2[2] = 11;
  }

  const BigGlyph* glyph = FindBigGlyph(in.BigLetterCode);
  if (glyph == nullptr) return;

  const float outlineColour = in.ColorMap2.at(pass);
  const float fillColour = in.ColorMap.at(pass);
  auto at = [&](PixelOffset o) {
    return std::pair{in.BigX + static_cast<float>(o.dx), in.BigY + static_cast<float>(o.dy)};
  };

  g.Draw("s=", {in.Scale});
  const auto [ox, oy] = at(glyph->outlineStart);
  g.PlotPoint(ox, oy);
  g.Draw("c=", {outlineColour});
  for (std::string_view part : glyph->outline) g.Draw(part);
  if (glyph->HasContour()) {
    const auto [cx, cy] = at(glyph->contourStart);
    g.PlotPoint(cx, cy);
    for (std::string_view part : glyph->contour) g.Draw(part);
  }
  const auto [sx, sy] = at(glyph->seed);
  if (glyph->seedColour == SeedColour::One) {
    g.PlotPoint(sx, sy, 1);
  } else {
    g.PlotPoint(sx, sy);
  }
  g.Draw("p=,=", {fillColour, outlineColour});
}

}  // namespace vortana::lettering
