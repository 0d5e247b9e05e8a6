// Small steps shared by the screens' multi-pass lettering: a pass chooses the size and the
// colour and sets the DRAW scale, then draws one or more lines.
#pragma once

#include <cstdint>
#include <string_view>

#include "gfx/graphics.hpp"
#include "lettering/lettering.hpp"
#include "lettering/text_renderer.hpp"

namespace vortana::shell {

inline void BeginTextPass(gfx::Graphics& g, lettering::Lettering& text, float scale, std::int16_t colourIndex) {
  text.Scale = scale;
  text.Unit = text.Scale / 4;
  text.ColorIndex = colourIndex;
  g.Draw("s=", {text.Scale});
}

inline void DrawTextLine(gfx::Graphics& g, lettering::Lettering& text, std::string_view line, float x, float y) {
  text.TextX = x;
  text.TextY = y;
  text.TextString = line;
  lettering::TextRenderer(g, text);
}

// Back to one pixel per step, the scale every screen leaves behind.
inline void EndTextPass(gfx::Graphics& g) { g.Draw("s4"); }

}  // namespace vortana::shell
