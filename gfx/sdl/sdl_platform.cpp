// The desktop window: the screen shown at its 4:3 display shape, keys queued as they arrive,
// clicks through the sound card, and the program paced to its speed in polls per second.
#include "gfx/sdl/sdl_platform.hpp"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "gfx/host/clock_seed.hpp"
#include "gfx/host/image_io.hpp"
#include "gfx/host/poll_pacer.hpp"
#include "gfx/host/screen_rows.hpp"
#include "gfx/host/screenshot_path.hpp"
#include "gfx/host/square_wave.hpp"

namespace vortana::gfx {
namespace {

constexpr double kPumpInterval = 0.001;     // busy polls look at the window at most this often
constexpr std::size_t kMaxQueuedKeys = 64;  // presses beyond this are dropped
constexpr int kSampleRate = 44100;
constexpr std::int16_t kToneAmplitude = 6000;
constexpr double kMaxQueuedSound = 2.0;     // seconds of sound waiting at most; more is cut off

constexpr std::string_view kHeadlessHint = "run with --headless to play a key script without a window";

// One line for the user: why there is no window, and what to do instead.
NoDisplayError WindowError(const std::string& why) {
  return NoDisplayError(why + "; " + std::string(kHeadlessHint));
}

NoDisplayError NoDisplay(bool desktop) {
  if (!desktop) return WindowError("no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)");
  const char* x = std::getenv("DISPLAY");
  return WindowError("cannot reach the display " + std::string(x != nullptr ? x : std::getenv("WAYLAND_DISPLAY")));
}

constexpr std::array<std::uint32_t, 16> ArgbPalette() {
  std::array<std::uint32_t, 16> out{};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const Rgb c = kDefaultPalette[i];
    out[i] = 0xFF000000U | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
  }
  return out;
}
constexpr std::array<std::uint32_t, 16> kArgb = ArgbPalette();

// The cursor block and the keypad keys that stand for it when num lock is off.
struct CursorKey {
  SDL_Keycode key;
  SDL_Keycode keypad;
  std::uint8_t scan;
};
constexpr CursorKey kCursorKeys[] = {
    {SDLK_UP, SDLK_KP_8, scan::kUp},          {SDLK_DOWN, SDLK_KP_2, scan::kDown},
    {SDLK_LEFT, SDLK_KP_4, scan::kLeft},      {SDLK_RIGHT, SDLK_KP_6, scan::kRight},
    {SDLK_HOME, SDLK_KP_7, scan::kHome},      {SDLK_PAGEUP, SDLK_KP_9, scan::kPageUp},
    {SDLK_END, SDLK_KP_1, scan::kEnd},        {SDLK_PAGEDOWN, SDLK_KP_3, scan::kPageDown},
    {SDLK_INSERT, SDLK_KP_0, scan::kInsert},  {SDLK_DELETE, SDLK_KP_PERIOD, scan::kDelete},
};

std::optional<Key> KeyFor(SDL_Keycode sym, Uint16 mod) {
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return kEnterKey;
    case SDLK_ESCAPE: return kEscKey;
    case SDLK_BACKSPACE: return Key{false, keycode::kBackspace};
    case SDLK_TAB: return (mod & KMOD_SHIFT) != 0 ? Key{true, scan::kShiftTab} : Key{false, keycode::kTab};
    default: break;
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F10) return Key{true, static_cast<std::uint8_t>(scan::kF1 + (sym - SDLK_F1))};
  // With num lock off the keypad is a second set of cursor keys; with it on its digits come
  // as text.
  const bool numLock = (mod & KMOD_NUM) != 0;
  for (const CursorKey& k : kCursorKeys) {
    if (sym == k.key || (!numLock && sym == k.keypad)) return Key{true, k.scan};
  }
  return std::nullopt;  // printable keys arrive as text; the rest are not keys of the program
}

// Whether an OpenGL renderer runs on a software rasteriser. Its context is current right after
// it was made.
bool DrawsOnTheProcessor(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !std::string_view(info.name).starts_with("opengl")) return false;
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return false;
  const GLubyte* name = getString(GL_RENDERER);
  if (name == nullptr) return false;
  const std::string_view n(reinterpret_cast<const char*>(name));
  return n.find("llvmpipe") != n.npos || n.find("softpipe") != n.npos || n.find("swrast") != n.npos ||
         n.find("Software Rasterizer") != n.npos;
}

bool IsInvisibleDriver(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

class SdlPlatform final : public Platform {
 public:
  explicit SdlPlatform(const WindowOptions& options)
      : pacer_(options.speed), fullscreen_(options.fullscreen), start_(std::chrono::steady_clock::now()) {
    try {
      Open();
    } catch (...) {
      Close();
      throw;
    }
  }
  ~SdlPlatform() override { Close(); }
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  bool BeginPoll(const Framebuffer& screen, bool drewSinceLastPoll) override {
    if (drewSinceLastPoll) dirty_ = true;
    double now = Now();
    if (now - lastPump_ >= kPumpInterval) HandleEvents(screen);
    PresentIfDue(screen, now);
    if (!drewSinceLastPoll && keys_.empty()) {
      // Nothing changed and nothing to read: sleep until something happens or the next frame.
      WaitEvents(nextFrame_ > now ? nextFrame_ : now + frameInterval_, screen, true);
      now = Now();
    }
    const double due = pacer_.Admit(now);
    if (due > now) WaitEvents(due, screen, false);
    return true;
  }

  std::optional<Key> PeekKey() override {
    if (keys_.empty()) return std::nullopt;
    return keys_.front();
  }

  void TakeKey() override {
    if (!keys_.empty()) keys_.pop_front();
  }

  void PlayTone(double hz, double ticks) override {
    if (audio_ == 0) return;
    const std::size_t room = static_cast<std::size_t>(kMaxQueuedSound * kSampleRate);
    const std::size_t queued = SDL_GetQueuedAudioSize(audio_) / sizeof(std::int16_t);
    if (queued >= room) return;
    const std::vector<std::int16_t> samples = SquareWave(hz, ticks, kSampleRate, kToneAmplitude, room - queued);
    SDL_QueueAudio(audio_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
  }

  void Delay(double seconds, const Framebuffer& screen) override {
    const double end = Now() + seconds;
    HandleEvents(screen);
    dirty_ = true;
    if (Present(screen)) nextFrame_ = Now() + frameInterval_;
    WaitEvents(end, screen, false);
  }

  std::uint64_t TimeOfDaySeed() override { return ClockSeed(); }

 private:
  void Open() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // With no desktop session the only display left is the text console's own.
    const bool desktop = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!desktop && asked == nullptr) SDL_SetHint(SDL_HINT_VIDEODRIVER, "kmsdrm");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw NoDisplay(desktop);
    videoUp_ = true;
    // Without a display SDL quietly picks an invisible driver; accept one only when asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || (IsInvisibleDriver(driver) && (asked == nullptr || std::string_view(asked) != driver))) {
      throw NoDisplay(desktop);
    }
    for (const Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL, SDL_KEYUP,
                              SDL_FINGERDOWN, SDL_FINGERUP, SDL_FINGERMOTION}) {
      SDL_EventState(type, SDL_IGNORE);  // the program is driven from the keyboard alone
    }

    // A window of the largest whole multiple of 640 x 480 that fits the desktop.
    int scale = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
      scale = std::max(1, std::min(usable.w / kScreenWidth, (usable.h - 64) / kDisplayHeight));
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Made ready for OpenGL from the start, so that the renderer does not replace the window by
    // another one (a second window flashing up, and a new id for tools that look for it).
    for (const Uint32 gl : {Uint32{SDL_WINDOW_OPENGL}, Uint32{0}}) {
      window_ = SDL_CreateWindow("Vortana", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * scale,
                                 kDisplayHeight * scale, flags | gl);
      if (window_ != nullptr) break;
    }
    if (window_ == nullptr) {
      throw WindowError("cannot open a window (" + std::string(SDL_GetError()) + ")");
    }
    SDL_SetWindowMinimumSize(window_, kScreenWidth / 4, kDisplayHeight / 4);
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    // A graphics library that draws on the processor (a machine without a graphics driver, a
    // virtual display) costs several times what SDL's own drawing into a shared-memory image
    // does, so that is used instead, unless the user chose a renderer.
    if (renderer_ != nullptr && std::getenv("SDL_RENDER_DRIVER") == nullptr && DrawsOnTheProcessor(renderer_)) {
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
    }
    if (renderer_ == nullptr) {
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_ == nullptr) {
      throw WindowError("cannot draw in the window (" + std::string(SDL_GetError()) + ")");
    }
    // The texture is stretched over a 640 x 480 logical screen, which the renderer letterboxes
    // into any window shape.
    SDL_RenderSetLogicalSize(renderer_, kScreenWidth, kDisplayHeight);
    if (!CreateTexture(TextureRows(WindowPixels()))) {
      throw WindowError("cannot draw in the window (" + std::string(SDL_GetError()) + ")");
    }
    SDL_ShowCursor(fullscreen_ ? SDL_DISABLE : SDL_ENABLE);
    SDL_StartTextInput();
    UpdateFrameInterval();
    OpenAudio();
  }

  // The rows of the texture: the 480 of the 4:3 picture (with the rows the renderer's own
  // stretch would pick) when the window shows it at exactly that size, so that the renderer
  // copies it unscaled; else the screen's own 350, which the renderer stretches to the window.
  static int TextureRows(SDL_Point window) {
    const bool unscaled = std::min(window.x * kDisplayHeight, window.y * kScreenWidth) == kScreenWidth * kDisplayHeight;
    return unscaled ? kDisplayHeight : kScreenHeight;
  }

  // The size of the window in pixels; 0 x 0 when it cannot be had.
  SDL_Point WindowPixels() const {
    SDL_Point size{0, 0};
    if (SDL_GetRendererOutputSize(renderer_, &size.x, &size.y) != 0) size = {0, 0};
    return size;
  }

  bool CreateTexture(int rows) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    // No alpha channel, as in the window's own pixels: the software renderer then copies the
    // texture without converting it.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth, rows);
    textureRows_ = rows;
    textureFilled_ = false;
    if (texture_ == nullptr) return false;
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    dirty_ = true;
    return true;
  }

  // Sound is a nicety: without a sound card the program runs silent.
  void OpenAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    audioUp_ = true;
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    SDL_AudioSpec have{};
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts to what the card takes
    if (audio_ != 0) SDL_PauseAudioDevice(audio_, 0);
  }

  void Close() {
    if (audio_ != 0) SDL_CloseAudioDevice(audio_);
    audio_ = 0;
    if (audioUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioUp_ = false;
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoUp_ = false;
    SDL_Quit();
  }

  double Now() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }

  void UpdateFrameInterval() {
    int hz = 60;
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) hz = mode.refresh_rate;
    frameInterval_ = 1.0 / hz;
  }

  // --- presenting -----------------------------------------------------------------------

  // Shows the screen if it changed since it was last shown or the window needs showing again;
  // returns whether it did.
  bool Present(const Framebuffer& screen) {
    const SDL_Point window = WindowPixels();
    if (const int rows = TextureRows(window); rows != textureRows_) CreateTexture(rows);  // a new window size
    if (texture_ == nullptr) return false;
    bool show = exposed_;
    if (dirty_) {
      dirty_ = false;
      const std::optional<RowSpan> changed =
          textureFilled_ ? ChangedRows(screen, shown_) : RowSpan{0, kScreenHeight - 1};
      if (changed) {
        UpdateTexture(screen, *changed);
        show = true;
      }
    }
    if (!show) return false;
    if (window.x != kScreenWidth || window.y != kDisplayHeight) {  // a 640 x 480 window has no bars
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);  // the bars beside or above the picture
    }
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    exposed_ = false;
    return true;
  }

  // Writes the screen rows `changed` in colour into the texture rows that show them, and notes
  // them as shown.
  void UpdateTexture(const Framebuffer& screen, RowSpan changed) {
    int top = 0;
    while (SampledRow(top, textureRows_) < changed.first) ++top;
    int bottom = top;
    while (bottom + 1 < textureRows_ && SampledRow(bottom + 1, textureRows_) <= changed.last) ++bottom;
    const SDL_Rect rect{0, top, kScreenWidth, bottom - top + 1};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, &rect, &pixels, &pitch) != 0) {
      textureFilled_ = false;  // all of it again next time
      return;
    }
    for (int y = top; y <= bottom; ++y) {
      auto* row = static_cast<std::uint8_t*>(pixels) + (y - top) * pitch;
      const int source = SampledRow(y, textureRows_);
      if (y > top && SampledRow(y - 1, textureRows_) == source) {
        std::memcpy(row, row - pitch, kScreenWidth * sizeof(std::uint32_t));  // a repeated row
        continue;
      }
      const std::uint8_t* from = screen.Data() + static_cast<std::ptrdiff_t>(source) * kScreenWidth;
      auto* to = reinterpret_cast<std::uint32_t*>(row);
      for (int x = 0; x < kScreenWidth; ++x) to[x] = kArgb[from[x] & 15U];
    }
    SDL_UnlockTexture(texture_);
    const std::size_t at = static_cast<std::size_t>(changed.first) * kScreenWidth;
    std::memcpy(shown_.Data() + at, screen.Data() + at,
                static_cast<std::size_t>(changed.last - changed.first + 1) * kScreenWidth);
    textureFilled_ = true;
  }

  // Presents at most once per frame of the display, and only when there is something new.
  void PresentIfDue(const Framebuffer& screen, double now) {
    if ((dirty_ || exposed_) && now >= nextFrame_ && Present(screen)) nextFrame_ = now + frameInterval_;
  }

  // --- events ---------------------------------------------------------------------------

  // Handles what has arrived from the window.
  void HandleEvents(const Framebuffer& screen) {
    SDL_PumpEvents();
    lastPump_ = Now();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Handle(event, screen);
  }

  // Handles events as they come until `deadline`, asleep in between, presenting when due.
  // With `untilEvent` it returns as soon as one event has been handled.
  void WaitEvents(double deadline, const Framebuffer& screen, bool untilEvent) {
    for (double now = Now(); now < deadline; now = Now()) {
      const int ms = std::max(1, static_cast<int>(std::ceil((deadline - now) * 1000.0)));
      SDL_Event event;
      const bool got = SDL_WaitEventTimeout(&event, ms) != 0;
      if (got) {
        Handle(event, screen);
        HandleEvents(screen);
      }
      lastPump_ = Now();
      PresentIfDue(screen, lastPump_);
      if (got && untilEvent) return;
    }
    PresentIfDue(screen, Now());
  }

  void Handle(const SDL_Event& event, const Framebuffer& screen) {
    switch (event.type) {
      case SDL_QUIT:  // the window was closed, or Ctrl+C in the terminal
        throw ProgramStopped();
      case SDL_KEYDOWN:
        OnKeyDown(event.key, screen);
        break;
      case SDL_TEXTINPUT:
        // Printable characters as typed, in the keyboard's layout. Only plain ASCII has a code
        // the program can read.
        for (const char* c = event.text.text; *c != '\0'; ++c) {
          const auto code = static_cast<unsigned char>(*c);
          if (code >= keycode::kSpace && code < 127) Queue({false, code});
        }
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            exposed_ = true;
            break;
          case SDL_WINDOWEVENT_MOVED:
          case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            UpdateFrameInterval();
            break;
          default:
            break;
        }
        break;
      case SDL_RENDER_TARGETS_RESET:
        exposed_ = true;
        break;
      case SDL_RENDER_DEVICE_RESET:  // the graphics driver lost the texture; without one the window stays as it is
        CreateTexture(TextureRows(WindowPixels()));
        break;
      default:
        break;
    }
  }

  void OnKeyDown(const SDL_KeyboardEvent& key, const Framebuffer& screen) {
    const SDL_Keycode sym = key.keysym.sym;
    const Uint16 mod = key.keysym.mod;
    if ((mod & KMOD_CTRL) != 0 && (sym == SDLK_c || sym == SDLK_PAUSE)) throw ProgramStopped();
    if (sym == SDLK_F11 || ((mod & KMOD_ALT) != 0 && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER))) {
      if (key.repeat == 0) ToggleFullscreen();
      return;
    }
    if (sym == SDLK_F12) {
      if (key.repeat == 0) SaveScreenshot(screen);
      return;
    }
    if (const std::optional<Key> k = KeyFor(sym, mod)) Queue(*k);
  }

  void Queue(Key key) {
    if (keys_.size() < kMaxQueuedKeys) keys_.push_back(key);
  }

  void ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_ShowCursor(fullscreen_ ? SDL_DISABLE : SDL_ENABLE);
    UpdateFrameInterval();
    exposed_ = true;
  }

  void SaveScreenshot(const Framebuffer& screen) {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    const std::string path = ScreenshotPath(PicturesFolder(SystemPicturesLookup()), local, [](const std::string& p) {
      std::error_code ec;
      return std::filesystem::exists(p, ec);
    });
    try {
      WritePng(path, screen, true);
      std::cerr << "vortana: screenshot saved to " << path << "\n";
    } catch (const ImageWriteError& e) {
      std::cerr << "vortana: screenshot not saved: " << e.what() << "\n";
    }
  }

  PollPacer pacer_;
  bool fullscreen_;
  std::chrono::steady_clock::time_point start_;
  bool videoUp_ = false;
  bool audioUp_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureRows_ = 0;
  bool textureFilled_ = false;  // the texture shows `shown_`
  Framebuffer shown_;           // the screen as last written into the texture
  SDL_AudioDeviceID audio_ = 0;
  std::deque<Key> keys_;
  bool dirty_ = true;     // the screen may have changed since it was last shown
  bool exposed_ = false;  // the window needs showing again
  double frameInterval_ = 1.0 / 60;
  double nextFrame_ = 0;
  double lastPump_ = -1;
};

}  // namespace

std::unique_ptr<Platform> CreateWindowPlatform(const WindowOptions& options) {
  return std::make_unique<SdlPlatform>(options);
}

}  // namespace vortana::gfx
