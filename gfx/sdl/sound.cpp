// The sound card (see sound.hpp).
#include "gfx/sdl/sound.hpp"

#include <cstdint>
#include <vector>

#include "gfx/host/square_wave.hpp"
#include "gfx/sdl/alsa_quiet.hpp"

namespace vortana::gfx {
namespace {

constexpr int kSampleRate = 44100;
constexpr std::int16_t kToneAmplitude = 6000;
constexpr double kMaxQueuedSound = 2.0;  // seconds of sound waiting at most; more is cut off

}  // namespace

void Sound::Open() {
  if (!verbose_) alsa_ = SilenceAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  up_ = true;
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts to what the card takes
  if (device_ == 0) return;
  SDL_PauseAudioDevice(device_, 0);
  Hold();
}

void Sound::Play(double hz, double ticks) {
  if (device_ == 0) return;
  const std::size_t room = static_cast<std::size_t>(kMaxQueuedSound * kSampleRate);
  const std::size_t queued = SDL_GetQueuedAudioSize(device_) / sizeof(std::int16_t);
  if (queued >= room) return;
  const std::vector<std::int16_t> samples = SquareWave(hz, ticks, kSampleRate, kToneAmplitude, room - queued);
  SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
  Release();
}

double Sound::Settle() {
  if (device_ == 0 || held_) return 0;
  const Uint32 queued = SDL_GetQueuedAudioSize(device_);
  if (queued > 0) return static_cast<double>(queued) / (sizeof(std::int16_t) * kSampleRate);
  Hold();
  return 0;
}

// A sound device plays silence on and on, paused or not, waking its thread for every buffer.
// While nothing is queued the program holds the device's lock instead: the thread then waits
// on it, asleep, when it comes for more sound, and the card plays out what it has.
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
  Release();  // the device's thread must come round to see it is closed
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  if (up_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  up_ = false;
  ReleaseAlsa(alsa_);
  alsa_ = nullptr;
}

}  // namespace vortana::gfx
