// The sound card (see sound.hpp).
#include "gfx/sdl/sound.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gfx/host/square_wave.hpp"
#include "gfx/sdl/quiet_libraries.hpp"

namespace vortana::gfx {
namespace {

constexpr int kSampleRate = 44100;
constexpr std::int16_t kToneAmplitude = 6000;
constexpr std::size_t kFrameBytes = 2 * sizeof(std::int16_t);  // a stereo frame
constexpr double kMaxQueuedSound = 2.0;                        // seconds of sound waiting at most; more is cut off
// The device stays open this long after the last sound (a run of points, keys in a row) and is
// then shut down with the whole sound system, whose threads would otherwise wake on and on.
constexpr double kSilenceBeforeClosing = 2.0;
// Without a sound card the sound system is shut down at once; a card plugged in later is found
// by a tone at least this long after the last look.
constexpr double kNoCardRetry = 5.0;

}  // namespace

void Sound::Open(double now) {
  if (!verbose_ && alsa_ == nullptr) alsa_ = SilenceAlsa();
  const QuietStderr quiet(!verbose_);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    up_ = true;
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;  // the program's own tones alike in both, the ear's placed between them
    want.samples = 512;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts to what the card takes
  }
  if (device_ != 0) {
    SDL_PauseAudioDevice(device_, 0);
    return;
  }
  if (up_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  up_ = false;
  retryAfter_ = now + kNoCardRetry;
}

void Sound::Play(double hz, double ticks, double now) { Play(hz, ticks, 0, Timbre::Square, now); }

void Sound::Play(double hz, double ticks, double pan, Timbre timbre, double now) {
  if (mute_) return;
  if (device_ == 0 && now >= retryAfter_) Open(now);
  if (device_ == 0) return;
  Release();
  const std::size_t room = static_cast<std::size_t>(kMaxQueuedSound * kSampleRate);
  const std::size_t queued = SDL_GetQueuedAudioSize(device_) / kFrameBytes;
  if (queued < room) {
    const std::vector<std::int16_t> frames =
        StereoTone(hz, ticks, pan, timbre, kSampleRate, kToneAmplitude, room - queued);
    SDL_QueueAudio(device_, frames.data(), static_cast<Uint32>(frames.size() * sizeof(std::int16_t)));
  }
  const double queuedSeconds = static_cast<double>(SDL_GetQueuedAudioSize(device_)) / (kFrameBytes * kSampleRate);
  silentFrom_ = std::max(silentFrom_, now + queuedSeconds);
}

double Sound::Settle(double now) {
  if (device_ == 0) return 0;
  if (!held_) {
    const double queued = static_cast<double>(SDL_GetQueuedAudioSize(device_)) / (kFrameBytes * kSampleRate);
    if (queued > 0) return queued;
    Hold();
    silentFrom_ = std::min(silentFrom_, now);
  }
  if (now < silentFrom_ + kSilenceBeforeClosing) return silentFrom_ + kSilenceBeforeClosing - now;
  Close();
  return 0;
}

// A sound device plays silence on and on, waking its thread for every buffer. Once nothing is
// queued the program holds the device's lock until the next tone or the closing: the thread then
// waits on it, asleep, when it comes for more sound, and the card plays out what it has.
void Sound::Hold() {
  if (device_ == 0 || held_) return;
  SDL_LockAudioDevice(device_);
  held_ = true;
}

void Sound::Release() {
  if (!held_) return;
  SDL_UnlockAudioDevice(device_);
  held_ = false;
}

void Sound::Close() {
  {
    const QuietStderr quiet(!verbose_);
    Release();  // the device's thread must come round to see it is closed
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (up_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    up_ = false;
  }
  ReleaseAlsa(alsa_);
  alsa_ = nullptr;
}

}  // namespace vortana::gfx
