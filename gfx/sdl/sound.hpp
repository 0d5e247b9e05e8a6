// The sound card: tones as square waves queued on SDL's sound device, silent (and quiet) when the
// machine has no card.
#pragma once

#include <SDL.h>

namespace vortana::gfx {

class Sound {
 public:
  explicit Sound(bool verbose) : verbose_(verbose) {}
  ~Sound() { Close(); }
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  // Opens the sound device; without one the program runs silent.
  void Open();
  // Queues a tone of `hz` for `ticks` ticks; does not block.
  void Play(double hz, double ticks);
  // Lets the device's thread sleep once what was queued has been played: returns the seconds
  // still queued to wait for first, or 0 when it sleeps (or there is no device).
  double Settle();
  void Close();

 private:
  void Hold();
  void Release();

  bool verbose_;  // let the sound driver tell why there is no sound
  bool up_ = false;
  void* alsa_ = nullptr;
  SDL_AudioDeviceID device_ = 0;
  bool held_ = false;  // the program holds the sound device's lock
};

}  // namespace vortana::gfx
