// One line of text in the small stroke font: each character takes a cell of 8 units, and a
// glyph is drawn from pens placed in its cell.
#include "lettering/text_renderer.hpp"

#include "lettering/colour.hpp"
#include "lettering/small_font.hpp"

namespace vortana::lettering {

void TextRenderer(gfx::Graphics& g, const Lettering& in) {
  if (in.TextString.empty()) return;
  const float textColour = in.ColorMap.at(static_cast<std::size_t>(in.ColorIndex));
  for (std::size_t k = 0; k < in.TextString.size(); ++k) {
    const float cellX = in.TextX + 8 * in.Unit * static_cast<float>(k);
    const float cellY = in.TextY;
    const SmallGlyph* glyph = FindSmallGlyph(static_cast<unsigned char>(in.TextString[k]));
    if (glyph == nullptr) continue;  // the cell stays empty
    const float drop = glyph->lowered ? 1.0F : 0.0F;
    auto penX = [&](const GlyphGroup& group) { return cellX + static_cast<float>(group.x) * in.Unit; };
    auto penY = [&](const GlyphGroup& group) { return cellY + static_cast<float>(group.y) * in.Unit + drop; };

    // The pen's white pixel is where the first stroke starts, so the stroke covers it.
    g.PlotPoint(penX(glyph->first), penY(glyph->first));
    g.Draw("c=", {textColour});
    g.Draw(glyph->first.strokes);

    const GlyphGroup& second = glyph->second.group;
    switch (glyph->second.kind) {
      case SecondKind::None:
        break;
      case SecondKind::Strokes:
        g.PlotPoint(penX(second), penY(second));
        g.Draw(second.strokes);
        break;
      case SecondKind::Dot:
        g.PlotPoint(penX(second), penY(second), ColourNumber(textColour));
        break;
    }
  }
}

}  // namespace vortana::lettering
