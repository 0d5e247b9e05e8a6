// The window program with probes: it prints "main <ns>" on entry, "window <ns>" once the window
// is open and "first-frame <ns>" when the first keyboard poll has presented the first frame (the
// title picture), each with the wall clock (CLOCK_REALTIME) in nanoseconds, so a script that
// noted the clock before starting the process gets the time from start to the first presented
// frame and its parts. Each tone prints "tone <ns>", the time the program spent handing it to
// the sound (opening the sound system first when it is shut down). Otherwise it runs exactly as
// `vortana --windowed`.
#include <time.h>

#include <cstdio>
#include <memory>

#include "gfx/graphics.hpp"
#include "gfx/sdl/sdl_platform.hpp"
#include "shell/program.hpp"
#include "shell/run_until_stopped.hpp"

namespace {

using namespace vortana;

long long WallNanoseconds() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

class FirstFrameProbe : public gfx::ForwardingPlatform {
 public:
  using ForwardingPlatform::ForwardingPlatform;
  bool BeginPoll(const gfx::Framebuffer& screen, bool drew) override {
    const bool found = inner_.BeginPoll(screen, drew);
    if (!reported_) {
      reported_ = true;
      std::printf("first-frame %lld\n", WallNanoseconds());
      std::fflush(stdout);
    }
    return found;
  }

  void PlayTone(double hz, double ticks) override {
    const long long start = WallNanoseconds();
    inner_.PlayTone(hz, ticks);
    std::printf("tone %lld\n", WallNanoseconds() - start);
    std::fflush(stdout);
  }

 private:
  bool reported_ = false;
};

}  // namespace

int main() {
  std::printf("main %lld\n", WallNanoseconds());
  std::unique_ptr<gfx::Platform> window;
  try {
    window = gfx::CreateWindowPlatform({false, 2000, false, false, {}});
  } catch (const gfx::NoDisplayError& e) {
    std::fprintf(stderr, "vortana_window_probe: %s\n", e.what());
    return 1;
  }
  std::printf("window %lld\n", WallNanoseconds());
  FirstFrameProbe probe(*window);
  gfx::Graphics g(probe);
  shell::Program program(g);
  shell::RunUntilStopped(program);
  return 0;
}
