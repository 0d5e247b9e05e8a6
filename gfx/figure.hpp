// Figures as the screens store them: a pen placed with PlotPoint, a DRAW colour string and a
// figure string drawn from there. The pen's pixel (white, or the seed colour of a fill) is the
// one the figure's first stroke or fill covers.
#pragma once

#include <span>
#include <string_view>

#include "gfx/graphics.hpp"

namespace vortana::gfx {

struct Figure {
  int x, y;                  // where the pen is placed
  std::string_view colour;   // DRAW colour string, e.g. "c15"; empty keeps the DRAW colour
  std::string_view strokes;  // the figure, e.g. "r23 d15 l23 u15", or a fill, "p 7,15"
  int penColour = 15;        // colour of the pen-placing point
};

// Draws each figure in order, `dy` pixels lower than stored.
inline void DrawFigures(Graphics& g, std::span<const Figure> figures, int dy = 0) {
  for (const Figure& f : figures) {
    g.PlotPoint(static_cast<float>(f.x), static_cast<float>(f.y + dy), f.penColour);
    if (!f.colour.empty()) g.Draw(f.colour);
    g.Draw(f.strokes);
  }
}

}  // namespace vortana::gfx
