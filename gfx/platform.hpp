// The small interface every backend (window, headless, web) implements. The graphics core
// talks to the outside world through this alone.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>

#include "gfx/framebuffer.hpp"
#include "gfx/keys.hpp"

namespace vortana::gfx {

// Thrown out of a poll (or a wait) when the program must stop where it is: the headless script
// is used up, the window was closed, or Ctrl+C was pressed. The entry point catches it.
struct ProgramStopped : std::runtime_error {
  ProgramStopped() : std::runtime_error("program stopped") {}
};

// The wave of a tone: the program's own square wave, a pure tone, or a narrow pulse (high for a
// quarter of each period), three sounds an ear tells apart at any pitch.
enum class Timbre { Square, Sine, Pulse };

// A tone placed between the two speakers: `pan` from -1 (left only) through 0 (both alike) to 1
// (right only).
struct Voice {
  double hz = 440;
  double ticks = 1;
  double pan = 0;
  Timbre timbre = Timbre::Square;
  friend bool operator==(const Voice&, const Voice&) = default;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Called at the start of every keyboard poll. `drewSinceLastPoll` tells whether anything was
  // drawn since the previous poll. A live backend presents the screen, paces the program
  // to its polling speed and, when nothing was drawn, waits for the next event or frame instead of spinning.
  // Returns false when this poll must find nothing (an idle step of a script).
  virtual bool BeginPoll(const Framebuffer& screen, bool drewSinceLastPoll) = 0;
  // The key waiting to be read, if any, without taking it.
  virtual std::optional<Key> PeekKey() = 0;
  // Takes the waiting key: it was read, run by a trapped handler, or dropped.
  virtual void TakeKey() = 0;

  // A tone of `hz` for `ticks` ticks of 1/18.2 s, as the program asked for it. It must not block.
  virtual void PlayTone(double hz, double ticks) = 0;
  // A tone with its wave and place (a Voice), after whatever was asked for before it. A backend
  // without stereo or waves plays it as a plain tone. (Plain arguments: the page's program tells
  // the functions that can wait by their signatures, and this one must not look like one.)
  virtual void PlayVoice(double hz, double ticks, double pan, Timbre timbre) {
    static_cast<void>(pan);
    static_cast<void>(timbre);
    PlayTone(hz, ticks);
  }
  // Waits `seconds` of real time (the headless clock returns at once).
  virtual void Delay(double seconds, const Framebuffer& screen) = 0;
  // A seed taken from the time of day.
  virtual std::uint64_t TimeOfDaySeed() = 0;
};

// A platform that hands everything to another one; wrappers that watch the program (probes,
// checkers) override only what they look at.
class ForwardingPlatform : public Platform {
 public:
  explicit ForwardingPlatform(Platform& inner) : inner_(inner) {}
  bool BeginPoll(const Framebuffer& screen, bool drew) override { return inner_.BeginPoll(screen, drew); }
  std::optional<Key> PeekKey() override { return inner_.PeekKey(); }
  void TakeKey() override { inner_.TakeKey(); }
  void PlayTone(double hz, double ticks) override { inner_.PlayTone(hz, ticks); }
  void PlayVoice(double hz, double ticks, double pan, Timbre timbre) override {
    inner_.PlayVoice(hz, ticks, pan, timbre);
  }
  void Delay(double seconds, const Framebuffer& screen) override { inner_.Delay(seconds, screen); }
  std::uint64_t TimeOfDaySeed() override { return inner_.TimeOfDaySeed(); }

 protected:
  Platform& inner_;
};

}  // namespace vortana::gfx
