// The picture of a QR code: the quiet zone and the light modules are one white square, the dark
// modules boxes on it.
#include "gfx/qr_code.hpp"

namespace vortana::gfx {

int QrModulePixels(const QrCode& code, int box) {
  if (code.size <= 0) return 0;
  const int side = box / (code.size + 2 * kQuietModules);
  return side >= kLeastModulePixels ? side : 0;
}

int DrawQrCode(Graphics& g, const QrCode& code, int left, int top, int box) {
  const int m = QrModulePixels(code, box);
  if (m == 0) return 0;
  const int whole = (code.size + 2 * kQuietModules) * m;
  const int x0 = left + (box - whole) / 2;
  const int y0 = top + (box - whole) / 2;
  g.FillBox(x0, y0, x0 + whole - 1, y0 + whole - 1, 15);
  const int codeLeft = x0 + kQuietModules * m;
  const int codeTop = y0 + kQuietModules * m;
  for (int y = 0; y < code.size; ++y) {
    for (int x = 0; x < code.size; ++x) {
      if (!code.Dark(x, y)) continue;
      const int px = codeLeft + x * m;
      const int py = codeTop + y * m;
      g.FillBox(px, py, px + m - 1, py + m - 1, 0);
    }
  }
  return m;
}

}  // namespace vortana::gfx
