/*
 * Checks a whole set description or one written task line and answers in JSON. Both functions
 * parse into a variant: an error returns at once with "ok" false and a message, otherwise the
 * parsed value is written out again, so the caller gets text made from what was understood, not an
 * echo of its input.
 */
#include "turma/set_editor.hpp"

#include <variant>

#include "desafios/exercise.hpp"
#include "desafios/result_code.hpp"
#include "desafios/set_shape.hpp"
#include "text/plain_text.hpp"

namespace vortana::turma {

using text::Quoted;

std::string CheckSetJson(std::string_view text) {
  const auto read = desafios::ParseSet(text);
  if (const auto* e = std::get_if<desafios::SetError>(&read)) {
    return "{\"ok\": false, \"part\": " + Quoted(e->part) +
           ", \"message\": " + Quoted(desafios::PortugueseMessage(*e)) + "}";
  }
  const desafios::SetDescription& set = std::get<desafios::SetDescription>(read);
  const bool shaped = desafios::IsShaped(set);
  std::string digest = "null";
  // SetOfCode matches digests for shaped sets only; for others the member stays a bare null, so
  // the quotes are added here.
  if (shaped) {
    constexpr char kHex[] = "0123456789abcdef";
    const std::uint32_t d = desafios::SetDigest(set);
    digest = "\"";
    // Highest four bits first, leading zeros kept: 0x2A gives 0000002a.
    for (int shift = 28; shift >= 0; shift -= 4) digest += kHex[(d >> shift) & 15u];
    digest += "\"";
  }
  std::string json = "{\"ok\": true, \"set\": " + Quoted(desafios::SetText(set)) + ", \"n\": " + text::Digits(set.n) +
                     ", \"shaped\": " + (shaped ? "true" : "false") + ", \"digest\": " + digest +
                     ", \"pass\": " + (set.pass ? text::Digits(*set.pass) : "null") + ", \"lines\": [";
  for (std::size_t i = 0; i < set.written.size(); ++i) {
    json += (i ? ", " : "") + Quoted(desafios::WrittenLine(set.written[i]));
  }
  return json + "]}";
}

std::string WrittenLineJson(std::string_view line) {
  const auto read = desafios::ReadWrittenLine(line);
  if (const auto* fault = std::get_if<desafios::WrittenFault>(&read)) {
    return "{\"ok\": false, \"message\": " + Quoted(desafios::PortugueseReason(*fault)) + "}";
  }
  const desafios::WrittenTask& t = std::get<desafios::WrittenTask>(read);
  // The task as a description holds it: what ShapeText writes of a set of this one task.
  desafios::SetDescription one;
  one.written = {t};
  const std::string shape = desafios::ShapeText(one);
  // Cuts at the first '=' only. Without one, npos + 1 wraps to 0 and the whole text stays.
  const std::string task = shape.substr(shape.find('=') + 1);
  return "{\"ok\": true, \"task\": " + Quoted(task) + ", \"line\": " + Quoted(desafios::WrittenLine(t)) + "}";
}

}  // namespace vortana::turma
