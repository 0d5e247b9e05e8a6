// The result code on the results screen: the set, the answers, the time and the pupil's name,
// in a QR code beside the score for the teacher's page to read.
#include "shell/result_code_screen.hpp"

#include <algorithm>
#include <string>

#include "desafios/exercise_screen.hpp"

namespace vortana::shell {

void DrawResultCode(gfx::Graphics& g, const gfx::QrEncoder& qr, std::string_view code) {
  if (!qr || code.empty()) return;
  const desafios::ScreenArea& area = desafios::kResultCodeArea;
  gfx::DrawQrCode(g, qr(code), area.x, area.y, std::min(area.width, area.height));
}

}  // namespace vortana::shell
