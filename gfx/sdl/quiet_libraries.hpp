// Keeps the libraries beneath the window and the sound from talking on standard error: the sound
// library explaining at length why it cannot open a sound card, the sound server's client about
// a home it cannot write, the display libraries about a runtime folder. Without --verbose only the
// program's own lines reach standard error.
#pragma once

namespace vortana::gfx {

// Loads the ALSA library (the sound driver loads it again and gets the same copy) and turns its
// messages off before it speaks. Returns the handle to let go of with ReleaseAlsa after the sound
// is shut down, or null when the machine has no such library.
void* SilenceAlsa();
void ReleaseAlsa(void* alsa);

// While it lives (and `quiet` is set), what is written to standard error goes nowhere; the
// program's own lines are written outside its scope. Put around the calls that set libraries up.
class QuietStderr {
 public:
  explicit QuietStderr(bool quiet);
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;  // standard error itself, meanwhile
};

}  // namespace vortana::gfx
