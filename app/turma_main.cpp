// The program of the teacher's page (turma.html): it reads the result codes the page's camera
// finds, and replays them, and reads the sets its editor builds. The page calls vt_read_code with
// the text of a QR code (and the sets it made, one a line) and gets JSON back, vt_replay for the
// pupil's screens, vt_check_set and vt_written_line for the editor's fields.
#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "paper/sheet.hpp"
#include "turma/class_replay.hpp"
#include "turma/class_report.hpp"
#include "desafios/result_code.hpp"
#include "turma/set_editor.hpp"
#include "gfx/framebuffer.hpp"
#include "gfx/host/qr_encoder.hpp"

namespace {

// `text` in memory of malloc, ended by a zero byte, for the page to read and free; null when
// there is no memory for it.
char* Malloced(const std::string& text) {
  auto* out = static_cast<char*>(std::malloc(text.size() + 1));
  if (out != nullptr) std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

}  // namespace

// The most characters a result code has: the page hands a longer text to vt_read_code cut one
// past it (it is refused as too long), so that no stored or scanned text of any size reaches
// the program's memory.
extern "C" EMSCRIPTEN_KEEPALIVE int vt_longest_code() { return vortana::desafios::kMostCodeCharacters; }

extern "C" EMSCRIPTEN_KEEPALIVE char* vt_read_code(const char* text, const char* knownSets) {
  return Malloced(vortana::turma::ReadCodeJson(text, knownSets));
}

extern "C" EMSCRIPTEN_KEEPALIVE char* vt_check_set(const char* text) {
  return Malloced(vortana::turma::CheckSetJson(text));
}

extern "C" EMSCRIPTEN_KEEPALIVE char* vt_written_line(const char* line) {
  return Malloced(vortana::turma::WrittenLineJson(line));
}

// The replay of a code in memory of malloc, which the page frees: a header of 4-byte
// little-endian words (the number of screens, their width and their height in pixels), then for
// each screen its caption's length in bytes (4 bytes), the caption in UTF-8 and the screen as
// RGBA pixels, row by row. Null when the code has no replay.
extern "C" EMSCRIPTEN_KEEPALIVE unsigned char* vt_replay(const char* code, const char* knownSets) {
  const std::optional<vortana::turma::Replay> replay =
      vortana::turma::ReplayOf(code, vortana::gfx::EncodeQr, knownSets);
  if (!replay) return nullptr;
  std::string out;
  const auto word = [&out](std::size_t n) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((n >> (8 * i)) & 0xFF);
  };
  word(replay->screens.size());
  word(vortana::gfx::kScreenWidth);
  word(vortana::gfx::kScreenHeight);
  for (const vortana::turma::ReplayScreen& s : replay->screens) {
    word(s.caption.size());
    out += s.caption;
    for (const std::uint8_t index : s.screen) {
      const vortana::gfx::Rgb& c = vortana::gfx::kDefaultPalette[index & 15];
      out += static_cast<char>(c.r);
      out += static_cast<char>(c.g);
      out += static_cast<char>(c.b);
      out += static_cast<char>(0xFF);
    }
  }
  auto* block = static_cast<unsigned char*>(std::malloc(out.size()));
  if (block != nullptr) std::memcpy(block, out.data(), out.size());
  return block;
}

// The printed sheets of `pupils` pupils of the set `set` (each pupil its own variant when
// `variants` is not 0), as the JSON of SheetsJson in memory of malloc; the page frees it.
extern "C" EMSCRIPTEN_KEEPALIVE char* vt_sheets(const char* set, int pupils, int variants) {
  return Malloced(vortana::paper::SheetsJson(set, pupils, variants != 0));
}

// The result code of a paper sheet's marks (see PaperCodeJson), as JSON in memory of malloc; the
// page frees it.
extern "C" EMSCRIPTEN_KEEPALIVE char* vt_paper_code(const char* set, const char* marks, const char* name) {
  return Malloced(vortana::paper::PaperCodeJson(set, marks, name));
}
