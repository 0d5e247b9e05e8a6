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
using vortana::lettering::Lettering;

// The small font in table order, `perLine` glyphs to a line, lines `lineHeight` pixels apart.
float SmallFontLines(Graphics& g, Lettering& in, float scale, std::size_t perLine, float firstBaseline,
                     float lineHeight, std::int16_t colourIndex) {
  std::string all;
  for (const auto& glyph : vortana::lettering::SmallFont) all += glyph.code;
  in.Scale = scale;
  in.Unit = scale / 4;
  in.ColorIndex = colourIndex;
  g.Draw("s=", {in.Scale});
  float baseline = firstBaseline;
  for (std::size_t start = 0; start < all.size(); start += perLine) {
    in.TextString = all.substr(start, perLine);
    in.TextX = 12;
    in.TextY = baseline;
    vortana::lettering::TextRenderer(g, in);
    baseline += lineHeight;
  }
  g.Draw("s4");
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
    Lettering in;
    for (std::size_t i = 1; i < in.ColorMap.size(); ++i) in.ColorMap[i] = static_cast<float>(i);

    SmallFontLines(g, in, 4, 61, 22, 0, 15);
    SmallFontLines(g, in, 8, 31, 58, 30, 14);
    const float last = SmallFontLines(g, in, 12, 25, 136, 42, 10);

    // The axis digits on the free end of the last line, 6 pixels apart.
    for (int digit = 0; digit <= 9; ++digit) {
      in.BigX = static_cast<float>(330 + 8 * digit);
      in.BigY = last - 10;
      vortana::lettering::DrawAxisDigit(g, in, digit);
    }

    // The big letters side by side, each in its two passes.
    float x = 8;
    for (const auto& glyph : vortana::lettering::BigFont) {
      const bool tilde = glyph.code == "til";
      const int scale = tilde ? 12 : 8;
      const Span span = BigLetterSpan(glyph, scale);
      for (int pass = 1; pass <= 2; ++pass) {
        in.I = static_cast<float>(pass);
        in.BigLetterCode = std::string(glyph.code);
        in.BigX = x - static_cast<float>(span.left) + static_cast<float>(4 * pass * (pass - 1));
        in.BigY = (tilde ? 290.0F : 320.0F) - static_cast<float>(6 * (pass - 1));
        in.Scale = static_cast<float>(scale);
        vortana::lettering::BigLetterRenderer(g, in);
      }
      x += static_cast<float>(span.right - span.left + 8 + 5);
    }
    // The o with its tilde, as the title puts them together: in each pass the o, then the tilde
    // 45 pixels higher at the same x, the face 4 pixels right and 4 up.
    const float oX = x + 14;
    for (int pass = 1; pass <= 2; ++pass) {
      in.I = static_cast<float>(pass);
      in.BigX = oX + static_cast<float>(4 * (pass - 1) * (pass - 1));
      in.BigLetterCode = std::string("o");  // not a literal: g++ 12 -O3 warns wrongly on that
      in.BigY = 320.0F - static_cast<float>(4 * (pass - 1));
      in.Scale = 8;
      vortana::lettering::BigLetterRenderer(g, in);
      in.BigLetterCode = "til";
      in.BigY = 275.0F - static_cast<float>(4 * (pass - 1));
      in.Scale = 12;
      vortana::lettering::BigLetterRenderer(g, in);
    }
    g.Draw("s4");

    vortana::gfx::WritePng(out, g.Screen());
  } catch (const std::exception& e) {
    std::cerr << "vortana-specimen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
