// The browser backend: the page's runtime reached through EM_JS doors, pacing, the page's keys
// mapped onto the program's key table, and the page address settings.
#include "gfx/web/web_platform.hpp"

#include <emscripten.h>

#include <charconv>
#include <string>
#include <utility>

#include "gfx/host/clock_seed.hpp"
#include "gfx/host/poll_pacer.hpp"
#include "gfx/host/square_wave.hpp"

// The browser work is done by web_runtime.js; these are the program's doors into it.
EM_JS(void, vt_start, (const unsigned char* palette, int width, int height, int testHooks, const char* keyTable),
      { Module.vt.start(palette, width, height, testHooks, keyTable); });
EM_JS(int, vt_poll, (double polls, const unsigned char* screen, int drew),
      { return Module.vt.poll(polls, screen, drew); });
EM_JS(int, vt_peek, (), { return Module.vt.peek(); });
EM_JS(void, vt_take, (), { Module.vt.take(); });
EM_JS(void, vt_present, (const unsigned char* screen), { Module.vt.present(screen); });
EM_ASYNC_JS(void, vt_wait_idle, (), { await Module.vt.waitIdle(); });
EM_ASYNC_JS(void, vt_yield, (), { await Module.vt.yieldToBrowser(); });
EM_ASYNC_JS(void, vt_sleep, (double ms), { await Module.vt.sleep(ms); });
EM_JS(void, vt_tone, (double hz, double ticks, double seconds), { Module.vt.tone(hz, ticks, seconds); });
EM_JS(void, vt_finished, (), { Module.vt.finished(); });
EM_JS(void, vt_words, (const char* news, int newsLength, const char* description, int descriptionLength), {
  if (typeof Module.onWords === "function") {
    Module.onWords(UTF8ToString(news, newsLength), UTF8ToString(description, descriptionLength));
  }
});
EM_JS(int, vt_query, (char* buffer, int size), {
  const query = location.search || "";
  if (lengthBytesUTF8(query) + 1 > size) return -1;
  stringToUTF8(query, buffer, size);
  return lengthBytesUTF8(query);
});

namespace vortana::gfx {
namespace {

constexpr int kKeyWaiting = 1;
constexpr int kHeld = 2;

// Pacing: a poll may run ahead of its time slot by less than kAheadMs before the program sleeps
// (a browser sleeps in coarse steps), and fall behind by at most kBehindSeconds before the
// schedule moves up to the present.
constexpr double kAheadMs = 8;
constexpr double kBehindSeconds = 0.020;
// A program that draws without pause still lets the browser show the screen and take keys.
constexpr double kBusyMs = 12;

// The page's names (KeyboardEvent.key) of the keys the program reads by name.
struct PageKey {
  std::string_view pageName;
  Key key;
};
constexpr PageKey kPageKeys[] = {
    {"Enter", kEnterKey}, {"Escape", kEscKey}, {" ", kSpaceKey},  {"ArrowUp", kUpKey},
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

template <typename T>
std::optional<T> WholeNumber(std::string_view text) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

class PagePlatform final : public WebPlatform {
 public:
  explicit PagePlatform(const WebSettings& settings) : pacer_(settings.speed, kBehindSeconds) {
    unsigned char palette[3 * 16];
    for (std::size_t i = 0; i < kDefaultPalette.size(); ++i) {
      palette[3 * i] = kDefaultPalette[i].r;
      palette[3 * i + 1] = kDefaultPalette[i].g;
      palette[3 * i + 2] = kDefaultPalette[i].b;
    }
    const std::string keyTable = PageKeyTable();
    vt_start(palette, kScreenWidth, kScreenHeight, settings.testHooks ? 1 : 0, keyTable.c_str());
    lastYield_ = emscripten_get_now();
  }

  void WatchPolls(std::function<void()> observer) override { observer_ = std::move(observer); }

  bool BeginPoll(const Framebuffer& screen, bool drewSinceLastPoll) override {
    if (observer_) observer_();
    ++polls_;
    int status = vt_poll(static_cast<double>(polls_), screen.Data(), drewSinceLastPoll ? 1 : 0);
    while ((status & kHeld) != 0) {  // the page's test mode keeps the program here
      vt_yield();
      status = vt_poll(static_cast<double>(polls_), screen.Data(), 0);
      Yielded();
    }

    if ((status & kKeyWaiting) == 0 && !drewSinceLastPoll) {
      // Nothing to read and nothing new to show: no need to spin.
      vt_wait_idle();
      Yielded();
      return true;
    }
    double now = emscripten_get_now();
    const double dueMs = pacer_.Admit(now / 1000.0) * 1000.0;
    if (dueMs - now >= kAheadMs) {
      vt_sleep(dueMs - now);
      now = Yielded();
    }
    if (now - lastYield_ >= kBusyMs) {
      vt_yield();
      Yielded();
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

  void Delay(double seconds, const Framebuffer& screen) override {
    vt_present(screen.Data());
    vt_sleep(seconds * 1000.0);
    Yielded();
  }

  std::uint64_t TimeOfDaySeed() override { return ClockSeed(); }

 private:
  double Yielded() {
    lastYield_ = emscripten_get_now();
    return lastYield_;
  }

  std::function<void()> observer_;
  PollPacer pacer_;
  long long polls_ = 0;
  double lastYield_ = 0;  // when the browser last had control, in ms
};

// Reads the settings from a page address query such as "?speed=500&seed=7&test=1". Values that
// cannot be read keep their defaults.
WebSettings ParsePageQuery(std::string_view query) {
  WebSettings settings;
  bool speedGiven = false;
  if (query.starts_with('?')) query.remove_prefix(1);
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    const std::size_t eq = pair.find('=');
    const std::string_view name = pair.substr(0, eq);
    const std::string_view value = eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1);
    if (name == "speed") {
      if (const auto n = WholeNumber<long long>(value); n && *n >= 0 && *n <= 1000000000) {
        settings.speed = *n;
        speedGiven = true;
      }
    } else if (name == "seed") {
      if (const auto n = WholeNumber<std::uint64_t>(value)) settings.seed = *n;
    } else if (name == "test") {
      settings.testHooks = value != "0";
    }
  }
  if (settings.testHooks && !speedGiven) settings.speed = 0;
  return settings;
}

}  // namespace

WebSettings ReadPageSettings() {
  std::string buffer(2048, '\0');
  const int length = vt_query(buffer.data(), static_cast<int>(buffer.size()));
  if (length < 0) return {};
  buffer.resize(static_cast<std::size_t>(length));
  return ParsePageQuery(buffer);
}

std::unique_ptr<WebPlatform> CreateWebPlatform(const WebSettings& settings) {
  return std::make_unique<PagePlatform>(settings);
}

void ShowWords(std::string_view news, std::string_view description) {
  vt_words(news.data(), static_cast<int>(news.size()), description.data(), static_cast<int>(description.size()));
}

void ReportFinished(const Framebuffer& screen) {
  vt_present(screen.Data());
  vt_finished();
}

}  // namespace vortana::gfx
