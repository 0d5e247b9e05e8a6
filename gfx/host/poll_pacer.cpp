// Poll pacing of the live backends on a drift-free schedule.
#include "gfx/host/poll_pacer.hpp"

namespace vortana::gfx {

PollPacer::PollPacer(long long speed, double maxLag)
    : interval_(speed > 0 ? 1.0 / static_cast<double>(speed) : 0.0), maxLag_(maxLag) {}

double PollPacer::Admit(double now) {
  if (interval_ == 0.0) return now;
  // The schedule is kept as base + k * interval rather than a running sum, so it does not drift.
  double due = base_ + static_cast<double>(polls_) * interval_;
  if (!started_ || due < now - maxLag_) {
    started_ = true;
    base_ = now;
    polls_ = 0;
    due = now;
  }
  ++polls_;
  return due > now ? due : now;
}

}  // namespace vortana::gfx
