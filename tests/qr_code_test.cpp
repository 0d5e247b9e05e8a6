// The QR code of a result in the screen's pixels: the system library's modules, a white quiet
// zone of four modules, modules of at least 4 pixels, and the longest code still fitting the
// results screen's square.
#include <gtest/gtest.h>

#include <string>

#include "desafios/result_code.hpp"
#include "gfx/graphics.hpp"
#include "gfx/headless/headless_platform.hpp"
#include "gfx/host/qr_encoder.hpp"
#include "gfx/qr_code.hpp"

namespace vortana::gfx {
namespace {

// A screen of one colour that no QR picture uses, to see where the picture went.
struct Screen {
  HeadlessPlatform platform{std::vector<ScriptStep>{}};
  Graphics g{platform};
  Screen() { g.FillBox(0, 0, kScreenWidth - 1, kScreenHeight - 1, 4); }
};

TEST(QrCode, TheLongestResultCodeFitsTheResultsSquareAtFourPixelsAModule) {
  const std::string longest = "VT1" + std::string(desafios::kMostCodeCharacters - 3, 'Z');
  const QrCode code = EncodeQr(longest);
  EXPECT_EQ(code.size, 41);  // version 6
  EXPECT_EQ(QrModulePixels(code, 200), 4);
  EXPECT_EQ(QrModulePixels(code, 195), 0);              // less than four pixels a module: no picture
  EXPECT_EQ(EncodeQr(std::string(8000, 'A')).size, 0);  // more than any QR code holds
}

TEST(QrCode, DrawsEachModuleAsASquareOfPixelsInsideAWhiteQuietZone) {
  struct Case {
    std::string text;
    int box;
    int module;
  };
  const Case cases[] = {
      {"VT1ABC", 200, 200 / (21 + 8)},
      {"VT1" + std::string(60, '7'), 200, 200 / (29 + 8)},
      {"VT1" + std::string(60, '7'), 150, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const QrCode code = EncodeQr(c.text);
    ASSERT_GT(code.size, 0);
    Screen s;
    const int left = 420, top = 100;
    ASSERT_EQ(DrawQrCode(s.g, code, left, top, c.box), c.module);
    const int whole = (code.size + 2 * kQuietModules) * c.module;
    const int x0 = left + (c.box - whole) / 2, y0 = top + (c.box - whole) / 2;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        const int mx = x - x0, my = y - y0;
        int expected = 4;  // outside the picture: untouched
        if (mx >= 0 && my >= 0 && mx < whole && my < whole) {
          const int cx = mx / c.module - kQuietModules, cy = my / c.module - kQuietModules;
          const bool inCode = cx >= 0 && cy >= 0 && cx < code.size && cy < code.size;
          expected = inCode && code.Dark(cx, cy) ? 0 : 15;
        }
        ASSERT_EQ(s.g.Pixel(x, y), expected) << "at " << x << ", " << y;
      }
    }
  }
}

TEST(QrCode, DrawsNothingWhereItDoesNotFit) {
  Screen s;
  EXPECT_EQ(DrawQrCode(s.g, EncodeQr("VT1" + std::string(100, 'Q')), 0, 0, 100), 0);
  EXPECT_EQ(DrawQrCode(s.g, QrCode{}, 0, 0, 300), 0);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) ASSERT_EQ(s.g.Pixel(x, y), 4);
  }
}

}  // namespace
}  // namespace vortana::gfx
