// libFuzzer entry for the teacher's reading of result codes: what the page's camera hands to
// vt_read_code. The first byte chooses how the rest is read:
// - even: as the text of a QR code, given as it is to the class report;
// - odd: as the bits of a code's payload, written out with the code's prefix, a version the byte
//   chooses and a right check value, so that the fuzzer gets past the check into the fields.
// Then:
// - the class report answers with a JSON object, {"ok": true, ...} only for texts the code
//   reader reads (and not for those whose kinds do not follow from their seed);
// - a code read is written again by the code writer to the same result, and the replay of the
//   teacher's page either refuses it or ends on the results screen.
// A broken rule, an exception or a sanitizer report is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "tests/fuzz/finding.hpp"
#include "desafios/result_code.hpp"
#include "gfx/host/qr_encoder.hpp"
#include "turma/class_replay.hpp"
#include "turma/class_report.hpp"

namespace {

using vortana::fuzz::Check;
using vortana::fuzz::Report;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vortana;
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  // An odd first byte makes the rest a payload with its check value, of the version the first
  // byte's other bits choose, so that the reader gets past the check to the layout.
  const int version = 1 + (data[0] >> 1) % desafios::kShapedCodeVersion;
  const std::string text = (data[0] & 1) != 0
                               ? desafios::CodeText(version, std::vector<std::uint8_t>(rest.begin(), rest.end()))
                               : std::string(rest);
  // The page hands a C string: the text ends at a NUL.
  const std::string given = text.substr(0, text.find('\0'));
  try {
    const std::string json = turma::ReadCodeJson(given);
    const auto decoded = desafios::DecodeResultCode(given);
    const auto* r = std::get_if<desafios::CodedResult>(&decoded);
    Check(json.starts_with("{\"ok\": ") && json.ends_with("}"), "a class report that is no JSON object: " + json);
    const bool shown = json.starts_with("{\"ok\": true");
    Check(!shown || r != nullptr, "a class report of a text the reader refuses: " + json + "\ncode: " + given);
    if (!shown) return 0;
    const std::optional<std::string> written = desafios::EncodeResultCode(*r);
    // A code of an earlier version may hold what a code is no longer written with (a yes/no
    // task answered twice): it is read, not written again. A code of this version always is.
    const bool earlier = given.size() > 2 && given[2] >= '1' && given[2] < '0' + desafios::kCodeVersion;
    if (!written && earlier) return 0;
    Check(written.has_value(), "a code read that cannot be written again: " + given);
    const auto back = desafios::DecodeResultCode(*written);
    Check(std::holds_alternative<desafios::CodedResult>(back) && std::get<desafios::CodedResult>(back) == *r,
          "a code written again that reads otherwise: " + given + " -> " + *written);
    if (const std::optional<turma::Replay> replay = turma::ReplayOf(given, gfx::EncodeQr)) {
      Check(!replay->screens.empty() && replay->screens.back().caption == "Resultado",
            "a replay that does not end on the results screen: " + given);
    }
  } catch (const std::exception& e) {
    Report(std::string("an exception: ") + e.what() + "\ncode: " + given);
  }
  return 0;
}
