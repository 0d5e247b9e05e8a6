// The result code on the results screen: the set, the answers, the time and the pupil's name,
// in a QR code beside the score for the teacher's page to read.
#include "shell/result_code_screen.hpp"

#include "activity/exercise_screen.hpp"
#include "activity/result_code.hpp"
#include "gfx/qr_code.hpp"

namespace vortana::shell {

std::string ResultCodeOf(const ExerciseSession& s, std::string_view name) {
  const activity::SetResult result{s.set, s.seed, s.records, s.setMs};
  const std::string_view kept = activity::CheckName(name) ? std::string_view{} : name;
  return activity::EncodeResultCode(activity::CodedResultOf(result, s.firstAnswers, kept)).value_or("");
}

void DrawResultCode(Program& p) {
  ExerciseSession& s = *p.exercise;
  s.resultCode = ResultCodeOf(s, p.pupilName ? p.pupilName() : std::string());
  if (p.qr == nullptr || s.resultCode.empty()) return;
  const activity::ScreenArea& area = activity::kResultCodeArea;
  gfx::DrawQrCode(p.g, p.qr(s.resultCode), area.x, area.y, std::min(area.width, area.height));
}

}  // namespace vortana::shell
