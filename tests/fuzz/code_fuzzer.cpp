// libFuzzer entry for the teacher's reading of result codes: what the page's camera hands to
// vt_read_code. The first byte chooses how the rest is read:
// - even: as the text of a QR code, given as it is to the class report;
// - odd: as the bits of a code's payload, written out with the code's prefix, version and a right
//   check value, so that the fuzzer gets past the check into the fields of the code.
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

#include "desafios/result_code.hpp"
#include "gfx/host/qr_encoder.hpp"
#include "turma/class_replay.hpp"
#include "turma/class_report.hpp"

namespace {

constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

[[noreturn]] void Report(const std::string& what) {
  std::fprintf(stderr, "\n*** %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

void Check(bool holds, const std::string& what) {
  if (!holds) Report(what);
}

// CRC-32 of the version's byte and the payload, as the code's check value is made.
std::uint32_t Crc(std::uint8_t version, std::string_view payload) {
  std::uint32_t crc = 0xFFFFFFFFu;
  auto add = [&crc](std::uint32_t b) {
    crc ^= b;
    for (int i = 0; i < 8; ++i) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  };
  add(version);
  for (const char c : payload) add(static_cast<std::uint8_t>(c));
  return ~crc;
}

// "VT1", then the payload and its check value, five bits a character.
std::string CodeOfPayload(std::string_view payload) {
  std::string bytes(payload);
  const std::uint32_t check = Crc(1, payload);
  for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((check >> shift) & 0xFF);
  std::string text = "VT1";
  std::uint32_t buffer = 0;
  int held = 0;
  for (const char c : bytes) {
    buffer = (buffer << 8) | static_cast<std::uint8_t>(c);
    held += 8;
    while (held >= 5) {
      held -= 5;
      text += kAlphabet[(buffer >> held) & 31u];
    }
  }
  if (held > 0) text += kAlphabet[(buffer << (5 - held)) & 31u];
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vortana;
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string text = (data[0] & 1) != 0 ? CodeOfPayload(rest) : std::string(rest);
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
