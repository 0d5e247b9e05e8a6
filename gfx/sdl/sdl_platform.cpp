// The desktop window: the screen shown at its 4:3 display shape, keys queued as they arrive,
// clicks through the sound card, and the program paced to its speed in polls per second.
//   [x] full screen (F11, Alt+Enter) that covers the display with or without a window manager
//   [x] the picture laid out from the window's real size; the card stretches it, or, with no
//       graphics card, the program scales only the changed rows into the window's pixels
//   [x] sound: square waves queued on the card; silent and quiet without one (--verbose)
//   [x] screenshots (F12), key repeat, Ctrl+C and a window destroyed from outside end it
//   [x] idle screens sleep in the event wait, the sound thread too
//   [ ] mouse and touch: the program is driven from the keyboard alone
#include "gfx/sdl/sdl_platform.hpp"

#include <SDL.h>
#include <SDL_opengl.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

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
#include <vector>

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

// Whether the machine shows a graphics card to programs: a render node of the kernel's
// graphics drivers, or the device of the one vendor driver that has none. Without either,
// OpenGL can only run on the processor.
bool MayHaveGraphicsCard() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return std::filesystem::exists("/dev/nvidiactl", ec);
}

bool IsInvisibleDriver(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

// --- what the system libraries would print ---------------------------------------------------

// The sound library's error hook, as its header declares it.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card the sound library explains at length why it cannot open one; the program
// is silent then and says nothing. The library is loaded here (the sound driver loads it again
// and gets the same copy) so that its messages can be turned off before it speaks. Returns the
// handle to let go of after the sound is shut down, or null.
void* SilenceAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (alsa == nullptr) return nullptr;
  using SetHandler = int (*)(AlsaErrorHandler);
  if (const auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(IgnoreAlsaError);
  return alsa;
}

// An X request that fails because the window was destroyed by another program is no fault of
// the program: the DestroyNotify that follows ends it. Other errors are not fatal either.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }
// The X server closed the connection (the program's windows were killed, or the server ended):
// there is nothing left to show, and nothing to save, so the program ends quietly at once.
int EndOnLostDisplay(Display*) { std::_Exit(0); }

// Replaces the X library's handlers, which print the raw error and exit with status 1. The
// library is the one the video driver loaded.
void QuietXErrors() {
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (x11 == nullptr) return;
  using SetError = XErrorHandler (*)(XErrorHandler);
  using SetIoError = XIOErrorHandler (*)(XIOErrorHandler);
  if (const auto set = reinterpret_cast<SetError>(dlsym(x11, "XSetErrorHandler"))) set(IgnoreXError);
  if (const auto set = reinterpret_cast<SetIoError>(dlsym(x11, "XSetIOErrorHandler"))) set(EndOnLostDisplay);
  dlclose(x11);  // still loaded: the video driver holds it
}

class SdlPlatform final : public Platform {
 public:
  explicit SdlPlatform(const WindowOptions& options)
      : pacer_(options.speed), verbose_(options.verbose), start_(std::chrono::steady_clock::now()) {
    try {
      Open(options.fullscreen);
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
      // Nothing to read. With a frame still to show, wait for it; with nothing to show, sleep
      // until the keyboard or the window has something.
      if (dirty_ || exposed_) {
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

  void PlayTone(double hz, double ticks) override {
    if (audio_ == 0) return;
    const std::size_t room = static_cast<std::size_t>(kMaxQueuedSound * kSampleRate);
    const std::size_t queued = SDL_GetQueuedAudioSize(audio_) / sizeof(std::int16_t);
    if (queued >= room) return;
    const std::vector<std::int16_t> samples = SquareWave(hz, ticks, kSampleRate, kToneAmplitude, room - queued);
    SDL_QueueAudio(audio_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
    ReleaseSound();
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
  void Open(bool fullscreen) {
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
    if (x11) {
      SDL_SysWMinfo info;
      SDL_VERSION(&info.version);
      if (SDL_GetWindowWMInfo(window_, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        xWindow_ = info.info.x11.window;
      }
    }
    SDL_SetWindowMinimumSize(window_, kScreenWidth / 4, kDisplayHeight / 4);
    ChoosePresentation(drawOwnPixels);
    SetFullscreen(fullscreen);
    SDL_ShowWindow(window_);
    SDL_StartTextInput();
    UpdateFrameInterval();
    OpenAudio();
  }

  // Whether OpenGL would draw on the processor, asked of a hidden window of its own that is gone
  // again, with the library, before the program's window opens.
  static bool OpenGlRunsOnTheProcessor() {
    if (!MayHaveGraphicsCard()) return true;  // no need to load the library to know
    // Only a software OpenGL reads this: its rasteriser then works in the calling thread
    // instead of starting a thread per core.
    setenv("LP_NUM_THREADS", "0", 0);
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (probe == nullptr) return false;
    SDL_Renderer* renderer = SDL_CreateRenderer(probe, -1, 0);
    const bool processor = renderer != nullptr && DrawsOnTheProcessor(renderer);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(probe);
    SDL_GL_UnloadLibrary();
    return processor;
  }

  void ChoosePresentation(bool drawOwnPixels) {
    if (drawOwnPixels) {
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      SDL_Surface* surface = SDL_GetWindowSurface(window_);
      if (surface != nullptr && surface->format->BytesPerPixel == 4) return;  // drawn by the program
    } else {
      renderer_ = SDL_CreateRenderer(window_, -1, 0);
    }
    if (renderer_ == nullptr) {
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_ == nullptr || !CreateTexture()) {
      throw WindowError("cannot draw in the window (" + std::string(SDL_GetError()) + ")");
    }
  }

  bool CreateTexture() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                 kScreenHeight);
    filled_ = false;
    if (texture_ == nullptr) return false;
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    dirty_ = true;
    return true;
  }

  // Sound is a nicety: without a sound card the program runs silent.
  void OpenAudio() {
    if (!verbose_) alsa_ = SilenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    audioUp_ = true;
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    SDL_AudioSpec have{};
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts to what the card takes
    if (audio_ == 0) return;
    SDL_PauseAudioDevice(audio_, 0);
    HoldSound();
  }

  // A sound device plays silence on and on, paused or not, waking its thread for every buffer.
  // While nothing is queued the program holds the device's lock instead: the thread then waits
  // on it, asleep, when it comes for more sound, and the card plays out what it has.
  void HoldSound() {
    if (audio_ == 0 || soundHeld_) return;
    SDL_LockAudioDevice(audio_);
    soundHeld_ = true;
  }
  void ReleaseSound() {
    if (!soundHeld_) return;
    SDL_UnlockAudioDevice(audio_);
    soundHeld_ = false;
  }

  void Close() {
    ReleaseSound();  // the device's thread must come round to see it is closed
    if (audio_ != 0) SDL_CloseAudioDevice(audio_);
    audio_ = 0;
    if (audioUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioUp_ = false;
    if (alsa_ != nullptr) dlclose(alsa_);
    alsa_ = nullptr;
    if (windowGone_) return;  // taking down what is gone would only earn the display's errors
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
    exposed_ = true;
  }

  // --- presenting -----------------------------------------------------------------------

  // Shows the screen if it changed since it was last shown or the window needs showing again;
  // returns whether it did.
  bool Present(const Framebuffer& screen) {
    return renderer_ != nullptr ? PresentWithRenderer(screen) : PresentInWindowPixels(screen);
  }

  // The rows of the screen that are new since it was last shown: all of them when the picture
  // has to be drawn whole.
  std::optional<RowSpan> NewRows(const Framebuffer& screen, bool whole) {
    if (whole) return RowSpan{0, kScreenHeight - 1};
    if (!dirty_) return std::nullopt;
    return ChangedRows(screen, shown_);
  }

  void NoteShown(const Framebuffer& screen, RowSpan rows) {
    const std::size_t at = static_cast<std::size_t>(rows.first) * kScreenWidth;
    std::memcpy(shown_.Data() + at, screen.Data() + at, static_cast<std::size_t>(rows.last - rows.first + 1) * kScreenWidth);
    filled_ = true;
    dirty_ = false;
  }

  // The graphics card's way: the changed rows go into the texture, which the card stretches
  // over the picture's place, laid out anew from the window's size every time.
  bool PresentWithRenderer(const Framebuffer& screen) {
    if (texture_ == nullptr) return false;
    const std::optional<RowSpan> changed = NewRows(screen, !filled_);
    dirty_ = false;
    if (changed) {
      const SDL_Rect rect{0, changed->first, kScreenWidth, changed->last - changed->first + 1};
      void* pixels = nullptr;
      int pitch = 0;
      if (SDL_LockTexture(texture_, &rect, &pixels, &pitch) != 0) {
        filled_ = false;  // all of it again next time
        return false;
      }
      for (int y = changed->first; y <= changed->last; ++y) {
        const std::uint8_t* from = screen.Data() + static_cast<std::ptrdiff_t>(y) * kScreenWidth;
        auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + (y - changed->first) * pitch);
        for (int x = 0; x < kScreenWidth; ++x) to[x] = kArgb[from[x] & 15U];
      }
      SDL_UnlockTexture(texture_);
      NoteShown(screen, *changed);
    } else if (!exposed_) {
      return false;
    }
    SDL_Point size{0, 0};
    if (SDL_GetRendererOutputSize(renderer_, &size.x, &size.y) != 0) return false;
    const PictureRect p = PictureIn(size.x, size.y);
    const SDL_Rect place{p.x, p.y, p.width, p.height};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);  // the bars beside or above the picture
    SDL_RenderCopy(renderer_, texture_, nullptr, &place);
    SDL_RenderPresent(renderer_);
    exposed_ = false;
    return true;
  }

  // The processor's way: the program scales the changed rows itself straight into the window's
  // pixels and hands only those rows to the display. A new window size (or new pixels) gets
  // the whole picture and its bars.
  bool PresentInWindowPixels(const Framebuffer& screen) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr || surface->format->BytesPerPixel != 4) return false;
    if (surface != layout_.surface || surface->w != layout_.width || surface->h != layout_.height) Lay(surface);
    const bool whole = repaint_ || !filled_;
    const std::optional<RowSpan> changed = NewRows(screen, whole);
    dirty_ = false;
    if (!changed) {
      if (!exposed_) return false;
      SDL_UpdateWindowSurface(window_);  // the window lost what it showed: the same pixels again
      exposed_ = false;
      return true;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));  // the bars
    const std::optional<SDL_Rect> drawn = DrawRows(surface, screen, *changed);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    NoteShown(screen, *changed);
    repaint_ = false;
    if (whole || exposed_ || !drawn) {
      SDL_UpdateWindowSurface(window_);
    } else {
      SDL_UpdateWindowSurfaceRects(window_, &*drawn, 1);
    }
    exposed_ = false;
    return true;
  }

  // Where each window pixel of the picture takes its screen pixel from, for a new surface.
  void Lay(SDL_Surface* surface) {
    layout_.surface = surface;
    layout_.width = surface->w;
    layout_.height = surface->h;
    layout_.picture = PictureIn(surface->w, surface->h);
    layout_.rowSource.resize(static_cast<std::size_t>(layout_.picture.height));
    for (int r = 0; r < layout_.picture.height; ++r) layout_.rowSource[static_cast<std::size_t>(r)] = SampledRow(r, layout_.picture.height);
    layout_.columnSource.resize(static_cast<std::size_t>(layout_.picture.width));
    for (int c = 0; c < layout_.picture.width; ++c) {
      layout_.columnSource[static_cast<std::size_t>(c)] = SampledColumn(c, layout_.picture.width);
    }
    for (std::size_t i = 0; i < layout_.palette.size(); ++i) {
      const Rgb c = kDefaultPalette[i];
      layout_.palette[i] = SDL_MapRGB(surface->format, c.r, c.g, c.b);
    }
    filled_ = false;
  }

  // Draws the window rows that show screen rows `rows`; returns the window rectangle drawn.
  std::optional<SDL_Rect> DrawRows(SDL_Surface* surface, const Framebuffer& screen, RowSpan rows) const {
    const PictureRect& p = layout_.picture;
    const std::vector<int>& source = layout_.rowSource;
    const auto top = static_cast<int>(std::lower_bound(source.begin(), source.end(), rows.first) - source.begin());
    const auto end = static_cast<int>(std::upper_bound(source.begin(), source.end(), rows.last) - source.begin());
    if (top >= end) return std::nullopt;  // a picture smaller than the screen skips these rows
    auto* base = static_cast<std::uint8_t*>(surface->pixels);
    for (int r = top; r < end; ++r) {
      auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(p.y + r) * surface->pitch) + p.x;
      const int from = source[static_cast<std::size_t>(r)];
      if (r > top && source[static_cast<std::size_t>(r) - 1] == from) {
        std::memcpy(row, reinterpret_cast<const std::uint8_t*>(row) - surface->pitch, static_cast<std::size_t>(p.width) * 4);
        continue;
      }
      const std::uint8_t* pixels = screen.Data() + static_cast<std::ptrdiff_t>(from) * kScreenWidth;
      for (int c = 0; c < p.width; ++c) row[c] = layout_.palette[pixels[layout_.columnSource[static_cast<std::size_t>(c)]] & 15U];
    }
    return SDL_Rect{p.x, p.y + top, p.width, end - top};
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

  // Sleeps without a timer until an event comes, once the screen is shown and the sound has
  // gone to the card (the sound device's thread then sleeps too).
  void SleepUntilEvent(const Framebuffer& screen) {
    if (audio_ != 0 && !soundHeld_) {
      const Uint32 queued = SDL_GetQueuedAudioSize(audio_);
      if (queued > 0) {
        // Until the queue has gone, then once more round to hold the device.
        WaitEvents(Now() + static_cast<double>(queued) / (sizeof(std::int16_t) * kSampleRate) + kPumpInterval, screen, true);
        return;
      }
      HoldSound();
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
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            repaint_ = true;  // the window's pixels are new
            FollowWindowState();
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESTORED:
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
      case SDL_SYSWMEVENT:
        if (event.syswm.msg != nullptr && event.syswm.msg->subsystem == SDL_SYSWM_X11 &&
            event.syswm.msg->msg.x11.event.type == DestroyNotify &&
            event.syswm.msg->msg.x11.event.xdestroywindow.window == xWindow_) {
          windowGone_ = true;  // another program destroyed the window
          throw ProgramStopped();
        }
        break;
      case SDL_RENDER_TARGETS_RESET:
        exposed_ = true;
        break;
      case SDL_RENDER_DEVICE_RESET:  // the graphics driver lost the texture; without one the window stays as it is
        if (renderer_ != nullptr) CreateTexture();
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

  // How the window's own pixels map to the screen (drawing on the processor).
  struct WindowPixelsLayout {
    SDL_Surface* surface = nullptr;
    int width = 0;
    int height = 0;
    PictureRect picture{0, 0, 0, 0};
    std::vector<int> rowSource;     // screen row of each picture row
    std::vector<int> columnSource;  // screen column of each picture column
    std::array<Uint32, 16> palette{};
  };

  PollPacer pacer_;
  bool verbose_;
  std::chrono::steady_clock::time_point start_;
  bool videoUp_ = false;
  bool audioUp_ = false;
  void* alsa_ = nullptr;
  SDL_Window* window_ = nullptr;
  Window xWindow_ = 0;                 // the X window, when the display is an X server
  bool windowGone_ = false;            // another program destroyed it
  SDL_Rect windowed_{0, 0, kScreenWidth, kDisplayHeight};  // where the window goes back to from full screen
  SDL_Renderer* renderer_ = nullptr;   // null when the program draws the window's pixels itself
  SDL_Texture* texture_ = nullptr;
  WindowPixelsLayout layout_;
  bool filled_ = false;                // the window's picture shows `shown_`
  Framebuffer shown_;                  // the screen as last shown
  SDL_AudioDeviceID audio_ = 0;
  bool soundHeld_ = false;             // the program holds the sound device's lock
  std::deque<Key> keys_;
  bool dirty_ = true;     // the screen may have changed since it was last shown
  bool exposed_ = false;  // the window needs showing again
  bool repaint_ = true;   // the window's pixels are new: the whole picture and its bars
  double frameInterval_ = 1.0 / 60;
  double nextFrame_ = 0;
  double lastPump_ = -1;
};

}  // namespace

std::unique_ptr<Platform> CreateWindowPlatform(const WindowOptions& options) {
  return std::make_unique<SdlPlatform>(options);
}

}  // namespace vortana::gfx
