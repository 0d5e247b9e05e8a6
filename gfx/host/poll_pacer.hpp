// Pacing of a live backend: the program runs as a machine that takes at most `speed` keyboard
// polls per second. Poll number k since the pacing base may not go before base + k / speed.
// A machine that fell behind (a long drawing, a wait, an idle screen) gets no burst of catch-up
// polls: once it lags by more than `maxLag` the base moves up to the present.
#pragma once

namespace vortana::gfx {

class PollPacer {
 public:
  // `speed` polls per second at most; 0 for no limit.
  explicit PollPacer(long long speed, double maxLag = 0.01);

  // Counts one poll taken at `now` (seconds on any steady clock) and returns the time before
  // which it must not go ahead: `now` itself when it may go at once.
  double Admit(double now);

 private:
  double interval_;
  double maxLag_;
  double base_ = 0;
  long long polls_ = 0;  // polls admitted since the base
  bool started_ = false;
};

}  // namespace vortana::gfx
