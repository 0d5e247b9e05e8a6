// One line of text in the small stroke font: each character takes a cell of 8 units, and a
// glyph is drawn from pens placed in its cell.
#include "lettering/text_renderer.hpp"

#include "gfx/moves.hpp"
#include "lettering/small_font.hpp"

namespace vortana::lettering {
namespace {

// The strokes of every glyph, two groups a glyph (the second empty for a dot or nothing), and
// their pen moves.
constexpr std::array<std::string_view, 2 * SmallFont.size()> kGroupStrokes = [] {
  std::array<std::string_view, 2 * SmallFont.size()> strokes{};
  for (std::size_t i = 0; i < SmallFont.size(); ++i) {
    const SmallGlyph& glyph = SmallFont[i];
    strokes[2 * i] = glyph.first.strokes;
    strokes[2 * i + 1] = glyph.second.kind == SecondKind::Strokes ? glyph.second.group.strokes : std::string_view("");
  }
  return strokes;
}();
constexpr std::size_t kGroupMoveCount = gfx::MoveCountOf(kGroupStrokes);
constexpr gfx::MoveTable<kGroupMoveCount, 2 * SmallFont.size()> kGroupMoves(kGroupStrokes);

}  // namespace

void DrawText(gfx::Graphics& g, std::string_view text, int x, int y, int colour, int unit) {
  g.SetDrawScale(4 * unit);
  for (std::size_t k = 0; k < text.size(); ++k) {
    const int cellX = x + kCellUnits * unit * static_cast<int>(k);
    const SmallGlyph* glyph = FindSmallGlyph(static_cast<unsigned char>(text[k]));
    if (glyph == nullptr) continue;  // the cell stays empty
    const int drop = glyph->lowered ? 1 : 0;
    auto penX = [&](const GlyphGroup& group) { return static_cast<float>(cellX + group.x * unit); };
    auto penY = [&](const GlyphGroup& group) { return static_cast<float>(y + group.y * unit + drop); };

    // The pen's white pixel is where the first stroke starts, so the stroke covers it.
    g.PlotPoint(penX(glyph->first), penY(glyph->first));
    g.SetDrawColour(colour);
    const auto index = static_cast<std::size_t>(glyph - SmallFont.data());
    g.Strokes(kGroupMoves[2 * index]);

    const GlyphGroup& second = glyph->second.group;
    switch (glyph->second.kind) {
      case SecondKind::None: break;
      case SecondKind::Strokes:
        g.PlotPoint(penX(second), penY(second));
        g.Strokes(kGroupMoves[2 * index + 1]);
        break;
      case SecondKind::Dot: g.PlotPoint(penX(second), penY(second), colour); break;
    }
  }
  g.SetDrawScale(4);
}

void DrawText(gfx::Graphics& g, const PlacedText& t, int colour, int left, int up) {
  DrawText(g, t.text, t.x - left, t.y - up, colour, t.unit);
}

}  // namespace vortana::lettering
