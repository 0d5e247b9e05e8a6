// The result code of a finished set, on its results screen as a QR code.
#pragma once

#include <string_view>

#include "gfx/graphics.hpp"
#include "gfx/qr_code.hpp"

namespace vortana::shell {

// Draws `code` in the results screen's area for it, with the host's QR encoder `qr` (nothing
// when the program has none, or the code is empty).
void DrawResultCode(gfx::Graphics& g, const gfx::QrEncoder& qr, std::string_view code);

}  // namespace vortana::shell
