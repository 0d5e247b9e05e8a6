// Draws the program's icon with its own graphics layer, the way the activity screen is drawn: a
// grey plane in a white frame, two axes with ticks, the dotted guides of two intervals and a rain
// of points in the open rectangle between them, projected onto both axes. Writes it as a
// 16-colour PNG of kSize x kSize pixels.
#include <cstdio>

#include "gfx/graphics.hpp"
#include "gfx/headless/headless_platform.hpp"
#include "gfx/host/image_io.hpp"

namespace {

using namespace vortana;

constexpr int kSize = 64;

void DrawIcon(gfx::Graphics& g) {
  g.PlotPoint(0, 0);
  g.Draw("c15 r63 d63 l63 u63");
  g.PlotPoint(8, 8, 1);
  g.Draw("p7,15");
  // Axes with ticks every eight pixels and arrow heads.
  g.PlotPoint(8, 55, 0);
  g.Draw("c0 r50 h2 f2 g2");
  g.PlotPoint(8, 55, 0);
  g.Draw("u50 g2 e2 f2");
  for (int i = 1; i <= 5; ++i) {
    g.PlotPoint(static_cast<float>(8 + 8 * i), 56, 0);
    g.PlotPoint(7, static_cast<float>(55 - 8 * i), 0);
  }
  // The dotted guides of A = (1; 4) and B = (1; 4).
  for (const int x : {16, 40}) {
    for (int y = 5; y <= 57; y += 2) g.PlotPoint(static_cast<float>(x), static_cast<float>(y), 0);
  }
  for (const int y : {47, 23}) {
    for (int x = 4; x <= 58; x += 3) g.PlotPoint(static_cast<float>(x), static_cast<float>(y), 0);
  }
  // Points of the open rectangle, each also on both axes.
  g.SeedRandom(20);
  for (int i = 0; i < 260; ++i) {
    const float x = 17 + static_cast<float>(static_cast<int>(23 * g.Random()));
    const float y = 24 + static_cast<float>(static_cast<int>(23 * g.Random()));
    g.PlotPoint(x, y, 1);
    g.PlotPoint(x, 55, 1);
    g.PlotPoint(8, y, 1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vortana_icon OUT.png\n");
    return 2;
  }
  gfx::HeadlessPlatform platform({});
  gfx::Graphics g(platform);
  DrawIcon(g);
  try {
    gfx::WriteCornerPng(argv[1], g.Screen(), kSize, kSize);
  } catch (const gfx::ImageWriteError& e) {
    std::fprintf(stderr, "vortana_icon: %s\n", e.what());
    return 1;
  }
  return 0;
}
