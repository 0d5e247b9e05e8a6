// The desktop window (see sdl_platform.hpp for what the backend implements): opening it and the
// display's checks, full screen, the events of the window and the keyboard, screenshots, and the
// program paced to its speed in polls per second, asleep while a screen waits for a key.
#include "gfx/sdl/sdl_platform.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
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
#include "gfx/sdl/key_map.hpp"
#include "gfx/sdl/presenter.hpp"
#include "gfx/sdl/quiet_libraries.hpp"
#include "gfx/sdl/renderer_probe.hpp"
#include "gfx/sdl/sound.hpp"
#include "gfx/sdl/x11_hooks.hpp"

namespace vortana::gfx {
namespace {

constexpr double kPumpInterval = 0.001;     // busy polls look at the window at most this often
constexpr std::size_t kMaxQueuedKeys = 64;  // presses beyond this are dropped

constexpr std::string_view kHeadlessHint = "run with --headless to play a key script without a window";

// One line for the user: why there is no window, and what to do instead.
NoDisplayError WindowError(const std::string& why) { return NoDisplayError(why + "; " + std::string(kHeadlessHint)); }

// The display the environment names: $DISPLAY, else $WAYLAND_DISPLAY; empty when neither names one.
std::string NamedDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return value;
  }
  return {};
}

NoDisplayError NoDisplay(const std::string& display) {
  if (display.empty())
    return WindowError("no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY names one)");
  return WindowError("cannot reach the display " + display);
}

bool IsInvisibleDriver(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

class SdlPlatform final : public Platform {
 public:
  explicit SdlPlatform(const WindowOptions& options)
      : pacer_(options.speed),
        sound_(options.verbose, options.mute),
        verbose_(options.verbose),
        start_(std::chrono::steady_clock::now()) {
    try {
      Open(options);
    } catch (...) {
      Close();
      throw;
    }
  }
  ~SdlPlatform() override { Close(); }
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  bool BeginPoll(const Framebuffer& screen, bool drewSinceLastPoll) override {
    if (drewSinceLastPoll) show_.dirty = true;
    double now = Now();
    if (now - lastPump_ >= kPumpInterval) HandleEvents(screen);
    PresentIfDue(screen, now);
    if (!drewSinceLastPoll && keys_.empty()) {
      // Nothing to read. With a frame still to show, wait for it; with nothing to show, sleep
      // until the keyboard or the window has something.
      if (show_.dirty || show_.exposed) {
        WaitEvents(std::max(nextFrame_, now), screen, true);
      } else {
        SleepUntilEvent(screen);
      }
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

  void PlayTone(double hz, double ticks) override { sound_.Play(hz, ticks, Now()); }
  void PlayVoice(double hz, double ticks, double pan, Timbre timbre) override {
    sound_.Play(hz, ticks, pan, timbre, Now());
  }

  void Delay(double seconds, const Framebuffer& screen) override {
    const double end = Now() + seconds;
    HandleEvents(screen);
    show_.dirty = true;
    if (Present(screen)) nextFrame_ = Now() + frameInterval_;
    WaitEvents(end, screen, false);
  }

  std::uint64_t TimeOfDaySeed() override { return ClockSeed(); }

 private:
  void Open(const WindowOptions& options) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // The class the desktop matches to the menu entry, on X11 and Wayland (read when the video
    // starts; a class the user set is kept), and the name a sound server lists the tones under.
    setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
    SDL_SetHint(SDL_HINT_APP_NAME, "Vortana");
    // With no desktop session the only display left is the text console's own.
    const std::string display = NamedDisplay();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (display.empty() && asked == nullptr) SDL_SetHint(SDL_HINT_VIDEODRIVER, "kmsdrm");
    {
      const QuietStderr quiet(!verbose_);  // the display libraries' own complaints
      videoUp_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    if (!videoUp_) throw NoDisplay(display);
    // Without a display SDL quietly picks an invisible driver; accept one only when asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || (IsInvisibleDriver(driver) && (asked == nullptr || std::string_view(asked) != driver))) {
      throw NoDisplay(display);
    }
    const bool x11 = std::string_view(driver) == "x11";
    if (x11) {
      QuietXErrors();
      SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);  // to see the window destroyed from outside
    }
    for (const Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL, SDL_KEYUP,
                              SDL_FINGERDOWN, SDL_FINGERUP, SDL_FINGERMOTION}) {
      SDL_EventState(type, SDL_IGNORE);  // the program is driven from the keyboard alone
    }

    // A window of the largest whole multiple of 640 x 480 that fits the desktop, centred; it
    // is the size the window returns to from full screen.
    int scale = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
      scale = std::max(1, std::min(usable.w / kScreenWidth, (usable.h - 64) / kDisplayHeight));
    }
    // On a graphics card the renderer stretches the picture. When OpenGL would run on the
    // processor (a machine without a graphics driver, a virtual display) the program draws into
    // the window's own pixels instead, only the rows that changed, which costs a fraction of
    // it; the user can choose a renderer with SDL_RENDER_DRIVER.
    const bool chosen = std::getenv("SDL_RENDER_DRIVER") != nullptr;
    const bool drawOwnPixels = !chosen && OpenGlRunsOnTheProcessor();
    // Hidden until it has its size, so that full screen does not show a window first.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    for (const Uint32 gl : {Uint32{drawOwnPixels ? 0U : Uint32{SDL_WINDOW_OPENGL}}, Uint32{0}}) {
      window_ = SDL_CreateWindow("Vortana", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * scale,
                                 kDisplayHeight * scale, flags | gl);
      if (window_ != nullptr) break;
    }
    if (window_ == nullptr) {
      throw WindowError("cannot open a window (" + std::string(SDL_GetError()) + ")");
    }
    if (x11) xWindow_ = XWindowOf(window_);
    ShowIcons(options.icons, x11);
    SDL_SetWindowMinimumSize(window_, kScreenWidth / 4, kDisplayHeight / 4);
    ChoosePresentation(drawOwnPixels);
    SetFullscreen(options.fullscreen);
    SDL_ShowWindow(window_);
    SDL_StartTextInput();
    UpdateFrameInterval();
  }

  // The program's icons: every size on an X server (a taskbar picks the one it needs), else the
  // largest, as far as the display takes icons at all.
  void ShowIcons(const std::vector<WindowIcon>& icons, bool x11) {
    if (icons.empty()) return;
    const auto argb = [](std::uint8_t index) {
      const Rgb c = kDefaultPalette[index & 15];
      return 0xFF000000U | static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
    };
    if (x11) {
      std::vector<unsigned long> property;
      for (const WindowIcon& icon : icons) {
        property.push_back(static_cast<unsigned long>(icon.size));
        property.push_back(static_cast<unsigned long>(icon.size));
        for (const std::uint8_t p : icon.pixels) property.push_back(argb(p));
      }
      SetXIcons(window_, property);
      return;
    }
    const WindowIcon& largest = icons.back();
    std::vector<std::uint32_t> pixels;
    for (const std::uint8_t p : largest.pixels) pixels.push_back(argb(p));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), largest.size, largest.size, 32,
                                                              largest.size * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
  }

  // The card's renderer stretches the picture, or the program draws the window's own pixels.
  void ChoosePresentation(bool drawOwnPixels) {
    if (drawOwnPixels) {
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      presenter_ = WindowPixelsPresenter(window_);
      if (presenter_ != nullptr) return;
    }
    SDL_Renderer* renderer = drawOwnPixels ? nullptr : SDL_CreateRenderer(window_, -1, 0);
    if (renderer == nullptr) {
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer != nullptr) presenter_ = RendererPresenter(renderer);
    if (presenter_ == nullptr) {
      throw WindowError("cannot draw in the window (" + std::string(SDL_GetError()) + ")");
    }
  }

  void Close() {
    sound_.Close();
    if (windowGone_) {  // taking down what is gone would only earn the display's errors
      if (presenter_ != nullptr) presenter_->Abandon();
      return;
    }
    presenter_.reset();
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

  // --- full screen ----------------------------------------------------------------------

  // Whether the window is full screen, as the window itself says.
  bool Fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

  void SetFullscreen(bool on) {
    if (on == Fullscreen()) return;
    if (on) {
      SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
      SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
      // A window manager makes a full-screen window cover its display; with none (a kiosk, a
      // display with the program as its only client) nobody would, so the window is given the
      // display's bounds first.
      SDL_Rect bounds;
      const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
      if (SDL_GetDisplayBounds(display, &bounds) == 0) {
        SDL_SetWindowPosition(window_, bounds.x, bounds.y);
        SDL_SetWindowSize(window_, bounds.w, bounds.h);
      }
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
      SDL_SetWindowFullscreen(window_, 0);
      SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
      SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
    FollowWindowState();
  }

  // The cursor, the frame rate and the picture follow what the window is now.
  void FollowWindowState() {
    SDL_ShowCursor(Fullscreen() ? SDL_DISABLE : SDL_ENABLE);
    UpdateFrameInterval();
    show_.exposed = true;
  }

  // --- presenting -----------------------------------------------------------------------

  // Shows the screen if it changed since it was last shown or the window needs showing again;
  // returns whether it did.
  bool Present(const Framebuffer& screen) { return presenter_->Present(screen, show_); }

  // Presents at most once per frame of the display, and only when there is something new.
  void PresentIfDue(const Framebuffer& screen, double now) {
    if ((show_.dirty || show_.exposed) && now >= nextFrame_ && Present(screen)) nextFrame_ = now + frameInterval_;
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

  // Sleeps without a timer until an event comes, once the screen is shown and the sound system
  // is shut down (its threads are gone with it).
  void SleepUntilEvent(const Framebuffer& screen) {
    if (const double wait = sound_.Settle(Now()); wait > 0) {
      // Until the sound has played and been silent long enough, then once more round to shut it down.
      WaitEvents(Now() + wait + kPumpInterval, screen, true);
      return;
    }
    SDL_Event event;
    if (SDL_WaitEvent(&event) != 0) {
      Handle(event, screen);
      HandleEvents(screen);
    }
    lastPump_ = Now();
    PresentIfDue(screen, lastPump_);
  }

  void Handle(const SDL_Event& event, const Framebuffer& screen) {
    switch (event.type) {
      case SDL_QUIT:  // the window was closed, or Ctrl+C in the terminal
        throw ProgramStopped();
      case SDL_KEYDOWN: OnKeyDown(event.key, screen); break;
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
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            presenter_->Resized();
            FollowWindowState();
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESTORED: show_.exposed = true; break;
          case SDL_WINDOWEVENT_MOVED:
          case SDL_WINDOWEVENT_DISPLAY_CHANGED: UpdateFrameInterval(); break;
          default: break;
        }
        break;
      case SDL_SYSWMEVENT:
        if (SaysDestroyed(event.syswm.msg, xWindow_)) {
          windowGone_ = true;  // another program destroyed the window
          throw ProgramStopped();
        }
        break;
      case SDL_RENDER_TARGETS_RESET: show_.exposed = true; break;
      case SDL_RENDER_DEVICE_RESET:  // the graphics driver lost the texture; without one the window stays as it is
        if (presenter_->DeviceReset()) show_.dirty = true;
        break;
      default: break;
    }
  }

  void OnKeyDown(const SDL_KeyboardEvent& key, const Framebuffer& screen) {
    const SDL_Keycode sym = key.keysym.sym;
    const Uint16 mod = key.keysym.mod;
    if ((mod & KMOD_CTRL) != 0 && (sym == SDLK_c || sym == SDLK_PAUSE)) throw ProgramStopped();
    if (sym == SDLK_F11 || ((mod & KMOD_ALT) != 0 && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER))) {
      if (key.repeat == 0) SetFullscreen(!Fullscreen());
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
  Sound sound_;
  bool verbose_;  // the libraries may speak on standard error
  std::chrono::steady_clock::time_point start_;
  bool videoUp_ = false;
  SDL_Window* window_ = nullptr;
  unsigned long xWindow_ = 0;                              // the X window, when the display is an X server
  bool windowGone_ = false;                                // another program destroyed it
  SDL_Rect windowed_{0, 0, kScreenWidth, kDisplayHeight};  // where the window goes back to from full screen
  std::unique_ptr<Presenter> presenter_;
  ShowRequest show_;
  std::deque<Key> keys_;
  double frameInterval_ = 1.0 / 60;
  double nextFrame_ = 0;
  double lastPump_ = -1;
};

}  // namespace

std::unique_ptr<Platform> CreateWindowPlatform(const WindowOptions& options) {
  return std::make_unique<SdlPlatform>(options);
}

}  // namespace vortana::gfx
