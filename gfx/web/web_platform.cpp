// The browser backend: the page's runtime reached through EM_JS doors, pacing to the page's
// animation frames, the page's keys mapped onto the program's key table, and the page address
// settings.
#include "gfx/web/web_platform.hpp"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <utility>

#include "gfx/host/clock_seed.hpp"
#include "gfx/host/qr_encoder.hpp"
#include "gfx/host/poll_pacer.hpp"
#include "gfx/host/screen_rows.hpp"
#include "gfx/host/shown_screen.hpp"
#include "gfx/host/square_wave.hpp"
#include "text/plain_text.hpp"

// The browser work is done by web_runtime.js; these are the program's doors into it. The waits
// unwind the program (asyncify) and resume it from the page's event that ends them.
// The doors are JavaScript: the C++ layout does not apply to them.
// clang-format off
EM_JS(void, vt_start,
      (const std::uint32_t* pixels, int width, int height, const int* displayRows, int displayHeight, int testHooks,
       const char* keyTable),
      { Module.vt.start(pixels, width, height, displayRows, displayHeight, testHooks, keyTable); });
EM_JS(int, vt_poll, (double polls, int drew), { return Module.vt.poll(polls, drew); });
EM_JS(int, vt_peek, (), { return Module.vt.peek(); });
EM_JS(void, vt_take, (), { Module.vt.take(); });
EM_JS(void, vt_present, (const int* rects, int count), { Module.vt.present(rects, count); });
EM_JS(void, vt_wait_key, (), { Asyncify.handleSleep(Module.vt.waitIdle); });
EM_JS(void, vt_wait_frame, (), { Asyncify.handleSleep(Module.vt.yieldToBrowser); });
EM_JS(void, vt_start_timer, (double ms), { Module.vt.sleepFor(ms); });
EM_JS(void, vt_sleep, (), { Asyncify.handleSleep(Module.vt.sleep); });
EM_JS(int, vt_wait_qr_library, (), { return Asyncify.handleSleep(Module.vt.qrLibrary); });
EM_JS(void, vt_tone, (double hz, double ticks, double seconds), { Module.vt.tone(hz, ticks, seconds); });
EM_JS(void, vt_voice, (double hz, double ticks, double seconds, double pan, int timbre), {
  Module.vt.voice(hz, ticks, seconds, pan, timbre);
});
EM_JS(void, vt_large_print, (const char* text, int length), { Module.vt.largePrint(UTF8ToString(text, length)); });
EM_JS(void, vt_finished, (), { Module.vt.finished(); });
EM_JS(void, vt_words, (const char* news, int newsLength, const char* description, int descriptionLength), {
  if (typeof Module.onWords === "function") {
    Module.onWords(UTF8ToString(news, newsLength), UTF8ToString(description, descriptionLength));
  }
});
EM_JS(void, vt_panel_preset, (const char* text, int length), { Module.vt.panelPreset(UTF8ToString(text, length)); });
EM_JS(void, vt_preset_refused, (const char* text, int length), { Module.vt.presetRefused(UTF8ToString(text, length)); });
EM_JS(void, vt_set_refused, (const char* text, int length), { Module.vt.setRefused(UTF8ToString(text, length)); });
EM_JS(void, vt_progress_refused, (const char* text, int length), {
  Module.vt.progressRefused(UTF8ToString(text, length));
});
EM_JS(int, vt_less_motion, (), { return matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0; });
EM_JS(void, vt_serve_report, (void* platform), { Module.vt.serveReport(platform); });
EM_JS(void, vt_report_text, (const char* text, int length), { Module.vt.reportText(UTF8ToString(text, length)); });
EM_JS(void, vt_exercise, (const char* text, int length), { Module.vt.exercise(UTF8ToString(text, length)); });
EM_JS(void, vt_exercise_set, (const char* text, int length), { Module.vt.exerciseSet(UTF8ToString(text, length)); });
// The address's query in `buffer` if it holds it; returns its length in bytes either way.
EM_JS(int, vt_query, (char* buffer, int size), {
  const query = location.search || "";
  const length = lengthBytesUTF8(query);
  if (length + 1 <= size) stringToUTF8(query, buffer, size);
  return length;
});
// clang-format on

namespace vortana::gfx {
namespace {

constexpr int kKeyWaiting = 1;
constexpr int kHeld = 2;

// A page that got no frame for a while (a slow phone, a busy moment) catches up at most this
// much of its polls; after a longer pause the pace starts afresh.
constexpr double kMaxLagSeconds = 0.1;
// A program that polls without a limit on the speed still lets the browser show a frame and
// deliver keys after this long; it looks at the clock every kPollsPerClockLook polls.
constexpr double kBusySeconds = 0.012;
constexpr long long kPollsPerClockLook = 1024;

// The canvas takes R, G, B, A bytes; WebAssembly memory is little-endian.
constexpr PixelPalette RgbaPalette() {
  PixelPalette out{};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const Rgb c = kDefaultPalette[i];
    out[i] = 0xFF000000U | (std::uint32_t{c.b} << 16) | (std::uint32_t{c.g} << 8) | c.r;
  }
  return out;
}

double Now() { return emscripten_get_now() / 1000.0; }

// The screen row under each row of the 4:3 picture the page saves (F12), as the window's
// screenshots sample it.
constexpr std::array<int, kDisplayHeight> DisplayRows() {
  std::array<int, kDisplayHeight> rows{};
  for (int r = 0; r < kDisplayHeight; ++r) rows[static_cast<std::size_t>(r)] = SampledRow(r, kDisplayHeight);
  return rows;
}
constexpr std::array<int, kDisplayHeight> kDisplayRows = DisplayRows();

// The page's names (KeyboardEvent.key) of the keys the program reads by name.
struct PageKey {
  std::string_view pageName;
  Key key;
};
constexpr PageKey kPageKeys[] = {
    {"Enter", kEnterKey},    {"Escape", kEscKey},     {" ", kSpaceKey},          {"ArrowUp", kUpKey},
    {"ArrowDown", kDownKey}, {"ArrowLeft", kLeftKey}, {"ArrowRight", kRightKey},
};

// The table handed to the page: "name\textended\tcode" lines, F1..F10 included.
std::string PageKeyTable() {
  std::string table;
  const auto add = [&](std::string_view name, Key key) {
    table.append(name).append("\t").append(key.extended ? "1" : "0").append("\t");
    table.append(std::to_string(key.code)).append("\n");
  };
  for (const PageKey& k : kPageKeys) add(k.pageName, k.key);
  for (int f = 1; f <= 10; ++f) {
    const std::string token = "f" + std::to_string(f);
    if (const std::optional<Key> key = KeyNamed(token)) add("F" + std::to_string(f), *key);
  }
  return table;
}

// A query value with its %XX escapes and its '+' (a blank) decoded.
std::string Decoded(std::string_view value) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '%' && i + 2 < value.size() && hex(value[i + 1]) >= 0 && hex(value[i + 2]) >= 0) {
      out += static_cast<char>(hex(value[i + 1]) * 16 + hex(value[i + 2]));
      i += 2;
    } else {
      out += value[i] == '+' ? ' ' : value[i];
    }
  }
  return out;
}

class PagePlatform final : public WebPlatform {
 public:
  explicit PagePlatform(const WebSettings& settings)
      : pacer_(settings.speed, kMaxLagSeconds), unlimited_(settings.speed == 0), shown_(RgbaPalette()) {
    const std::string keyTable = PageKeyTable();
    vt_start(shown_.Pixels(), kScreenWidth, kScreenHeight, kDisplayRows.data(), kDisplayHeight,
             settings.testHooks ? 1 : 0, keyTable.c_str());
    resumed_ = Now();
  }

  void WatchPolls(std::function<void()> observer) override { observer_ = std::move(observer); }

  bool BeginPoll(const Framebuffer& screen, bool drewSinceLastPoll) override {
    if (observer_) observer_();
    ++polls_;
    unshown_ = unshown_ || drewSinceLastPoll;
    int status = vt_poll(static_cast<double>(polls_), drewSinceLastPoll ? 1 : 0);
    while ((status & kHeld) != 0) {  // the page's test mode keeps the program here
      WaitFrame(screen);
      status = vt_poll(static_cast<double>(polls_), 0);
    }

    if ((status & kKeyWaiting) == 0 && !drewSinceLastPoll) {
      // Nothing to read and nothing new to show: sleep until a key comes.
      Show(screen);
      vt_wait_key();
      resumed_ = Now();
      return true;
    }
    // Between two wakes the program runs as one instant, the time the browser gave it control
    // back: so all the polls due by a display frame run in that frame, and a later one waits for
    // its own frame. (Reading the clock at every poll would also cost the page an allocation.)
    const double due = pacer_.Admit(resumed_);
    if (due > resumed_ || RanTooLong()) {
      WaitFrame(screen);
      while (due > resumed_) WaitFrame(screen);
    }
    return true;
  }

  std::optional<Key> PeekKey() override {
    const int key = vt_peek();
    if (key < 0) return std::nullopt;
    return Key{(key >> 8) != 0, static_cast<std::uint8_t>(key & 0xFF)};
  }

  void TakeKey() override { vt_take(); }

  void PlayTone(double hz, double ticks) override { vt_tone(hz, ticks, ToneSeconds(ticks)); }
  void PlayVoice(double hz, double ticks, double pan, Timbre timbre) override {
    vt_voice(hz, ticks, ToneSeconds(ticks), pan, static_cast<int>(timbre));
  }

  void Delay(double seconds, const Framebuffer& screen) override {
    // The wait comes on top of the drawing before it: a title frame lasts its drawing plus 0.1 s.
    // The paint of what was drawn runs in the wait.
    vt_start_timer(seconds * 1000.0);
    unshown_ = true;
    Show(screen);
    vt_sleep();
    resumed_ = Now();
  }

  std::uint64_t TimeOfDaySeed() override { return ClockSeed(); }

  void ReportFinished(const Framebuffer& screen) override {
    unshown_ = true;
    Show(screen);
    vt_finished();
  }

  void ServeReport(std::function<std::string()> report) override {
    report_ = std::move(report);
    vt_serve_report(this);
  }

  // The page asks for the report (window.vortana.state()): it gets the text at once.
  void HandReport() const {
    const std::string text = report_ ? report_() : std::string("{}");
    vt_report_text(text.data(), static_cast<int>(text.size()));
  }

 private:
  // Paints what changed on the screen since it was last shown: only the areas that changed, so
  // that the title's two small curves are two small paints.
  void Show(const Framebuffer& screen) {
    if (!unshown_) return;
    unshown_ = false;
    const std::span<const PixelRect> changed = shown_.Update(screen);
    if (changed.empty()) return;
    static_assert(sizeof(PixelRect) == 4 * sizeof(int));
    vt_present(&changed.front().x, static_cast<int>(changed.size()));
  }

  // Without a limit on the speed, the polls would never wait for a frame: they let the browser
  // show one after kBusySeconds. (With a limit, the polls due at once are at most
  // kMaxLagSeconds of them.)
  bool RanTooLong() const { return unlimited_ && polls_ % kPollsPerClockLook == 0 && Now() - resumed_ >= kBusySeconds; }

  // Shows the screen and gives the browser control until its next display frame.
  void WaitFrame(const Framebuffer& screen) {
    Show(screen);
    vt_wait_frame();
    resumed_ = Now();
  }

  std::function<void()> observer_;
  std::function<std::string()> report_;
  PollPacer pacer_;
  bool unlimited_;  // no limit on the polls per second
  ShownScreen shown_;
  long long polls_ = 0;
  bool unshown_ = true;  // something may have been drawn since the screen was last shown
  double resumed_ = 0;   // when the program last got control back from the browser, in seconds
};

// A setting's name as the page reads it: in any case ("?a=3;13" is "?A=3;13").
std::string LowerCase(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// Adds "name=value" (decoded) to blank-separated parts (a preset, a set of exercises).
void AddPart(std::string& parts, std::string_view name, std::string_view value) {
  parts.append(parts.empty() ? "" : " ").append(name).append("=").append(Decoded(value));
}

// Adds a set part as AddPart does, unless its value decodes to a blank or a control character,
// which would split the part or hide in it: then the part is the set's bad part (the first one).
void AddSetPart(WebSettings& settings, std::string_view name, std::string_view value) {
  const std::string decoded = Decoded(value);
  const bool plain = std::none_of(decoded.begin(), decoded.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= ' ' || u == 0x7F;
  });
  if (plain) {
    AddPart(settings.set, name, value);
  } else if (settings.badSetPart.empty()) {
    settings.badSetPart = std::string(name) + "=" + decoded;
  }
}

// Reads the settings from a page address query such as "?speed=500&seed=7&test=1", the names in
// any case. Values that cannot be read keep their defaults.
WebSettings ParsePageQuery(std::string_view query) {
  WebSettings settings;
  bool speedGiven = false;
  if (query.starts_with('?')) query.remove_prefix(1);
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    const std::size_t eq = pair.find('=');
    const std::string name = LowerCase(pair.substr(0, eq));
    const std::string_view value = eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1);
    if (name == "speed") {
      if (const auto n = text::ReadWholeNumber<long long>(value); n && *n >= 0 && *n <= 1000000000) {
        settings.speed = *n;
        speedGiven = true;
      }
    } else if (name == "seed") {
      // The random points' seed, and the seed of a set of exercises, which its reader checks.
      if (const auto n = text::ReadWholeNumber<std::uint64_t>(value)) settings.seed = *n;
      AddSetPart(settings, name, value);
    } else if (name == "test") {
      settings.testHooks = value != "0";
    } else if (name == "a" || name == "b") {
      AddPart(settings.preset, name == "a" ? "A" : "B", value);
    } else if (name == "cor") {
      AddPart(settings.preset, "cor", value);
    } else if (name == "desafios") {
      settings.desafios = settings.desafios || value != "0";
    } else if (name == "n" || name == "tipos" || name == "nota" || name == "vale" || name == "faixa" ||
               name == "tarefas" || name == "ordem" || name == "vez" || name == "dicas" || name == "repetir") {
      AddSetPart(settings, name, value);
    } else if (name == "progresso") {
      settings.progress = Decoded(value);
      settings.desafios = true;
    }
  }
  if (settings.testHooks && !speedGiven) settings.speed = 0;
  return settings;
}

}  // namespace

WebSettings ReadPageSettings() {
  std::string buffer(256, '\0');
  int length = vt_query(buffer.data(), static_cast<int>(buffer.size()));
  if (length + 1 > static_cast<int>(buffer.size())) {  // a long address: read it whole
    buffer.resize(static_cast<std::size_t>(length) + 1);
    length = vt_query(buffer.data(), static_cast<int>(buffer.size()));
  }
  buffer.resize(static_cast<std::size_t>(length));
  WebSettings settings = ParsePageQuery(buffer);
  settings.lessMotion = vt_less_motion() != 0;
  return settings;
}

std::unique_ptr<WebPlatform> CreateWebPlatform(const WebSettings& settings) {
  return std::make_unique<PagePlatform>(settings);
}

void ShowWords(std::string_view news, std::string_view description) {
  vt_words(news.data(), static_cast<int>(news.size()), description.data(), static_cast<int>(description.size()));
}

void ShowLargePrint(std::string_view json) { vt_large_print(json.data(), static_cast<int>(json.size())); }

void ShowPanelPreset(std::string_view preset) { vt_panel_preset(preset.data(), static_cast<int>(preset.size())); }

double PageMs() { return emscripten_get_now(); }

void SendExercise(std::string_view detail) { vt_exercise(detail.data(), static_cast<int>(detail.size())); }

void ShowExerciseSet(std::string_view set) { vt_exercise_set(set.data(), static_cast<int>(set.size())); }

QrCode EncodeQrOnPage(std::string_view text) {
  if (vt_wait_qr_library() == 0) return {};
  return EncodeQr(text);
}

void ReportPresetRefused(std::string_view part) { vt_preset_refused(part.data(), static_cast<int>(part.size())); }

void ReportSetRefused(std::string_view part) { vt_set_refused(part.data(), static_cast<int>(part.size())); }

void ReportProgressRefused(std::string_view part) { vt_progress_refused(part.data(), static_cast<int>(part.size())); }

}  // namespace vortana::gfx

// The page's door to the report: `platform` is the one that ServeReport handed to the page.
extern "C" EMSCRIPTEN_KEEPALIVE void vortana_report(void* platform) {
  static_cast<const vortana::gfx::PagePlatform*>(platform)->HandReport();
}
