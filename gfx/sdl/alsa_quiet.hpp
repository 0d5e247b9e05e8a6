// Keeps the ALSA sound library from explaining at length, on standard error, why it cannot open a
// sound card: without one the program is silent and says nothing (unless asked with --verbose).
#pragma once

namespace vortana::gfx {

// Loads the library (the sound driver loads it again and gets the same copy) and turns its
// messages off before it speaks. Returns the handle to let go of with ReleaseAlsa after the sound
// is shut down, or null when the machine has no such library.
void* SilenceAlsa();
void ReleaseAlsa(void* alsa);

}  // namespace vortana::gfx
