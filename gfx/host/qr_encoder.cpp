// The native QR encoder: the system's QR code library, linked in.
#include "gfx/host/qr_encoder.hpp"

#include <qrcodegen.hpp>

#include <string>

namespace vortana::gfx {

QrCode EncodeQr(std::string_view text) {
  try {
    const qrcodegen::QrCode qr = qrcodegen::QrCode::encodeText(std::string(text).c_str(), qrcodegen::QrCode::Ecc::LOW);
    QrCode code;
    code.size = qr.getSize();
    code.dark.reserve(static_cast<std::size_t>(code.size * code.size));
    for (int y = 0; y < code.size; ++y) {
      for (int x = 0; x < code.size; ++x) code.dark.push_back(qr.getModule(x, y) ? 1 : 0);
    }
    return code;
  } catch (const qrcodegen::data_too_long&) {
    return {};
  }
}

}  // namespace vortana::gfx
