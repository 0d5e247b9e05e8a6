// The page's QR encoder: the JavaScript form of the same QR code library the native program
// links (the page loads it as qrcodegen.js), reached through an EM_JS door.
#include "gfx/host/qr_encoder.hpp"

#include <emscripten.h>

#include <string>

// Writes the modules of `text`'s code into `out` (row by row, 1 for dark) and returns the side,
// or 0 when no QR code holds the text or it does not fit `capacity`.
// The doors are JavaScript: the C++ layout does not apply to them.
// clang-format off
EM_JS(int, vt_qr_modules, (const char* text, int length, unsigned char* out, int capacity), {
  let qr;
  try {
    qr = qrcodegen.QrCode.encodeText(UTF8ToString(text, length), qrcodegen.QrCode.Ecc.LOW);
  } catch (e) {
    return 0;
  }
  const n = qr.size;
  if (n * n > capacity) return 0;
  for (let y = 0; y < n; y++) {
    for (let x = 0; x < n; x++) HEAPU8[out + y * n + x] = qr.getModule(x, y) ? 1 : 0;
  }
  return n;
});
// clang-format on

namespace vortana::gfx {

QrCode EncodeQr(std::string_view text) {
  constexpr int kLargestSide = 177;  // version 40
  QrCode code;
  code.dark.resize(kLargestSide * kLargestSide);
  code.size =
      vt_qr_modules(text.data(), static_cast<int>(text.size()), code.dark.data(), static_cast<int>(code.dark.size()));
  code.dark.resize(static_cast<std::size_t>(code.size * code.size));
  return code;
}

}  // namespace vortana::gfx
