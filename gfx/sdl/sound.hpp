// The sound card: tones as square waves queued on SDL's sound device, silent (and quiet) when the
// machine has no card. The device is open only while there is sound: it is opened for a tone and
// the sound system is shut down once it has been silent for a moment, so that no sound thread
// is awake on a still screen.
#pragma once

#include <SDL.h>

#include "gfx/platform.hpp"

namespace vortana::gfx {

class Sound {
 public:
  // `verbose` lets the sound driver tell why there is no sound; `mute` plays nothing.
  Sound(bool verbose, bool mute) : verbose_(verbose), mute_(mute) {}
  ~Sound() { Close(); }
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  // Queues a tone of `hz` for `ticks` ticks at `now` (seconds on the program's clock), opening
  // the device first if it is closed; does not block.
  void Play(double hz, double ticks, double now);
  // The same with the tone's wave and place between the two speakers (see gfx::Voice).
  void Play(double hz, double ticks, double pan, Timbre timbre, double now);
  // Shuts the sound system down once it has been silent long enough: returns the seconds until
  // it should be asked again (sound still queued, or the silence not long enough yet), or 0
  // when it is shut down (or was never up).
  double Settle(double now);
  void Close();

 private:
  void Open(double now);
  void Hold();
  void Release();

  bool verbose_;
  bool mute_;
  bool up_ = false;  // the sound system is initialised
  void* alsa_ = nullptr;
  SDL_AudioDeviceID device_ = 0;
  double silentFrom_ = 0;   // when what was queued has been played
  double retryAfter_ = -1;  // with no card: when to look for one again
  bool held_ = false;       // the program holds the sound device's lock
};

}  // namespace vortana::gfx
