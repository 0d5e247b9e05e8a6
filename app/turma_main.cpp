// The program of the teacher's page (turma.html): it reads the result codes the page's camera
// finds. The page calls vt_read_code with the text of a QR code and gets JSON back.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/class_report.hpp"

// The JSON of ReadCodeJson in memory of malloc; the page frees it.
extern "C" EMSCRIPTEN_KEEPALIVE char* vt_read_code(const char* text) {
  const std::string json = vortana::app::ReadCodeJson(text);
  auto* out = static_cast<char*>(std::malloc(json.size() + 1));
  if (out != nullptr) std::memcpy(out, json.c_str(), json.size() + 1);
  return out;
}
