// The program's icon, drawn with its own graphics layer (see icon.hpp).
#include "packaging/icon.hpp"

#include <algorithm>
#include <string_view>

#include "gfx/graphics.hpp"
#include "gfx/headless/headless_platform.hpp"

namespace vortana::packaging {
namespace {

// Icons taller than the screen are drawn in bands of this many rows, one screen each.
constexpr int kBandRows = 256;
static_assert(kBandRows <= gfx::kScreenHeight);

// How one icon size maps the grid onto pixels, and where the band being drawn begins.
struct IconLayout {
  int cell;    // pixels per grid cell
  int stroke;  // width of lines and dots in pixels, about half a cell so that larger icons
               // gain detail instead of growing blocky
  int top;     // the icon row that falls on screen row 0
};

IconLayout LayoutFor(int size, int top) {
  const int cell = size / kIconGridCells;
  return {cell, (cell + 1) / 2, top};
}

// Screen position of the top-left pixel of a stroke through grid cell (gx, gy): strokes sit in
// the middle of their cells.
float PixelX(const IconLayout& l, int gx) { return static_cast<float>(gx * l.cell + (l.cell - l.stroke) / 2); }
float PixelY(const IconLayout& l, int gy) { return static_cast<float>(gy * l.cell + (l.cell - l.stroke) / 2 - l.top); }

// A square dot of stroke width.
void Dot(gfx::Graphics& g, const IconLayout& l, float x, float y, int colour) {
  for (int dy = 0; dy < l.stroke; ++dy) {
    for (int dx = 0; dx < l.stroke; ++dx) g.PlotPoint(x + static_cast<float>(dx), y + static_cast<float>(dy), colour);
  }
}

// A DRAW figure in grid cells from cell (gx, gy), drawn once per pixel of a stroke-wide square
// so that its lines are stroke pixels wide.
void Figure(gfx::Graphics& g, const IconLayout& l, int gx, int gy, std::string_view commands) {
  for (int dy = 0; dy < l.stroke; ++dy) {
    for (int dx = 0; dx < l.stroke; ++dx) {
      g.PlotPoint(PixelX(l, gx) + static_cast<float>(dx), PixelY(l, gy) + static_cast<float>(dy), 0);
      g.SetDrawScale(4 * l.cell);
      g.Draw(commands);
      g.SetDrawScale(4);
    }
  }
}

// Draws the rows l.top .. l.top + screen height of a size x size icon at the top left.
void DrawIcon(gfx::Graphics& g, int size, const IconLayout& l) {
  // The white frame along the outer edge, then the grey plane inside it.
  const float last = static_cast<float>(size - 1);
  for (int i = 0; i < l.stroke; ++i) {
    const auto side = static_cast<float>(size - 1 - 2 * i);
    g.PlotPoint(static_cast<float>(i), static_cast<float>(i - l.top));
    g.Draw("c15 r= d= l= u=", {side, side, side, side});
  }
  const int seedRow = std::clamp(l.top, l.stroke, size - 1 - l.stroke);
  g.PlotPoint(last / 2, static_cast<float>(seedRow - l.top), 1);
  g.Draw("p7,15");

  // Axes with ticks every eight cells and arrow heads.
  Figure(g, l, 8, 55, "c0 r50 h2 f2 g2");
  Figure(g, l, 8, 55, "c0 u50 g2 e2 f2");
  for (int i = 1; i <= 5; ++i) {
    Figure(g, l, 8 + 8 * i, 55, "c0 d1");
    Figure(g, l, 8, 55 - 8 * i, "c0 l1");
  }

  // The dotted guides of A = (1; 4) and B = (1; 4).
  for (const int gx : {16, 40}) {
    for (int gy = 5; gy <= 57; gy += 2) Dot(g, l, PixelX(l, gx), PixelY(l, gy), 0);
  }
  for (const int gy : {47, 23}) {
    for (int gx = 4; gx <= 58; gx += 3) Dot(g, l, PixelX(l, gx), PixelY(l, gy), 0);
  }

  // Points of the open rectangle, each also on both axes. The rectangle holds as many
  // stroke-wide places as fit between the guides; the points cover the same share of them at
  // every size.
  const float left = PixelX(l, 16) + static_cast<float>(l.stroke);
  const float topEdge = PixelY(l, 23) + static_cast<float>(l.stroke);
  const int places = (24 * l.cell - l.stroke) / l.stroke;
  const int points = 260 * places * places / (23 * 23);
  g.SeedRandom(20);
  for (int i = 0; i < points; ++i) {
    const float x = left + static_cast<float>(l.stroke * static_cast<int>(static_cast<float>(places) * g.Random()));
    const float y = topEdge + static_cast<float>(l.stroke * static_cast<int>(static_cast<float>(places) * g.Random()));
    Dot(g, l, x, y, 1);
    Dot(g, l, x, PixelY(l, 55), 1);
    Dot(g, l, PixelX(l, 8), y, 1);
  }
}

}  // namespace

std::vector<std::uint8_t> RenderIcon(int size) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size * size));
  for (int top = 0; top < size; top += kBandRows) {
    gfx::HeadlessPlatform platform({});
    gfx::Graphics g(platform);
    DrawIcon(g, size, LayoutFor(size, top));
    for (int y = top; y < std::min(size, top + kBandRows); ++y) {
      for (int x = 0; x < size; ++x) pixels[static_cast<std::size_t>(y * size + x)] = g.Pixel(x, y - top);
    }
  }
  return pixels;
}

}  // namespace vortana::packaging
