// vortana-specimen: draws every glyph of the three lettering fonts on one screen and writes it
// to a PNG: the small font at scales 4, 8 and 12, the ten axis digits, and each big title letter
// as the title screen draws it (shadow pass, then the face 8 pixels right and 6 up), and the o
// with its tilde.
#include <algorithm>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

#include "gfx/graphics.hpp"
#include "gfx/headless/headless_platform.hpp"
#include "gfx/host/image_io.hpp"
#include "lettering/axis_digits.hpp"
#include "lettering/big_font.hpp"
#include "lettering/big_letters.hpp"
#include "lettering/lettering.hpp"
#include "lettering/small_font.hpp"
#include "lettering/text_renderer.hpp"

namespace {

using vortana::gfx::Graphics;
using vortana::lettering::ColourTables;

// The small font in table order, `perLine` glyphs to a line, lines `lineHeight` pixels apart.
// Returns the last line's baseline.
int SmallFontLines(Graphics& g, int scale, std::size_t perLine, int firstBaseline, int lineHeight, int colour) {
  std::string all;
  for (const auto& glyph : vortana::lettering::SmallFont) all += glyph.code;
  int baseline = firstBaseline;
  for (std::size_t start = 0; start < all.size(); start += perLine) {
    vortana::lettering::DrawText(g, std::string_view(all).substr(start, perLine), 12, baseline, colour, scale / 4);
    baseline += lineHeight;
  }
  return baseline - lineHeight;
}

// Horizontal extent of a big letter's outline, in pixels from its reference point.
struct Span {
  int left, right;
};
Span BigLetterSpan(const vortana::lettering::BigGlyph& glyph, int scale) {
  int x = glyph.outlineStart.dx;
  Span s{x, x};
  for (std::string_view part : glyph.outline) {
    for (std::size_t i = 0; i < part.size(); ++i) {
      const char c = part[i];
      if (c != 'l' && c != 'r') continue;
      const int n = std::stoi(std::string(part.substr(i + 1)));
      x += (c == 'r' ? 1 : -1) * n * scale / 4;
      s.left = std::min(s.left, x);
      s.right = std::max(s.right, x);
    }
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : "font-specimen.png";
  try {
    vortana::gfx::HeadlessPlatform platform(vortana::gfx::ParseKeyScript(""));
    Graphics g(platform);
    ColourTables colours;
    for (std::size_t i = 1; i < colours.ColorMap.size(); ++i) colours.ColorMap[i] = static_cast<int>(i);

    SmallFontLines(g, 4, vortana::lettering::SmallFont.size(), 22, 0, 15);
    SmallFontLines(g, 8, 31, 58, 30, 14);
    const int last = SmallFontLines(g, 12, 25, 136, 42, 10);

    // The axis digits on the free end of the last line, 6 pixels apart.
    for (int digit = 0; digit <= 9; ++digit) vortana::lettering::DrawAxisDigit(g, digit, 330 + 8 * digit, last - 10);

    // The big letters side by side, each in its two passes.
    using vortana::lettering::BigLetterPass;
    using vortana::lettering::DrawBigLetter;
    using vortana::lettering::FaceShift;
    using vortana::lettering::PassX;
    using vortana::lettering::PassY;
    using vortana::lettering::SetBigLetterPassColours;
    int x = 8;
    for (const auto& glyph : vortana::lettering::BigFont) {
      const bool tilde = glyph.code == "til";
      const int scale = tilde ? 12 : 8;
      const Span span = BigLetterSpan(glyph, scale);
      for (const BigLetterPass pass : vortana::lettering::kBigLetterPasses) {
        SetBigLetterPassColours(colours, pass);
        DrawBigLetter(g, colours, glyph.code, PassX(FaceShift::Wide, x - span.left, pass),
                      PassY(FaceShift::Wide, tilde ? 290 : 320, pass), scale, pass);
      }
      x += span.right - span.left + 8 + 5;
    }
    // The o with its tilde, as the title puts them together: in each pass the o, then the tilde
    // 45 pixels higher at the same x, the face 4 pixels right and 4 up.
    const int oX = x + 14;
    for (const BigLetterPass pass : vortana::lettering::kBigLetterPasses) {
      SetBigLetterPassColours(colours, pass);
      const int passX = PassX(FaceShift::Narrow, oX, pass);
      DrawBigLetter(g, colours, "o", passX, PassY(FaceShift::Narrow, 320, pass), 8, pass);
      DrawBigLetter(g, colours, "til", passX, PassY(FaceShift::Narrow, 275, pass), 12, pass);
    }

    vortana::gfx::WritePng(out, g.Screen());
  } catch (const std::exception& e) {
    std::cerr << "vortana-specimen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
