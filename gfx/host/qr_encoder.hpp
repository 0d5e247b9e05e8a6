// The QR encoder a host gives the program: the system's QR library in the native program, the
// page's in the browser. Both are the same library by the same author, so the same text gives
// the same modules.
#pragma once

#include <string_view>

#include "gfx/qr_code.hpp"

namespace vortana::gfx {

// A gfx::QrEncoder.
QrCode EncodeQr(std::string_view text);

}  // namespace vortana::gfx
