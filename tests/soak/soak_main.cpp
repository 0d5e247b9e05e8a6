// Endurance run of the whole program, headless, with every rule of the CheckingPlatform checked
// at every poll:
//   1. a product run of ten million iterations ("enter space idle:10000000 enter"), with the
//      memory taken when the run starts and after every tenth of it (after the first tenth
//      nothing may grow, and the heap not from start to end), the share of
//      the open rectangle the points covered, and the pixels the run changed outside the places
//      it may draw;
//   2. a key-repeat storm on the activity screen: hundreds of thousands of arrow presses in a
//      pseudo-random mix, one handler run and one click each, memory taken the same way.
// Prints the figures; exits 1 when memory grew or a rule broke.
#include <sys/resource.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "gfx/graphics.hpp"
#include "gfx/headless/headless_platform.hpp"
#include "shell/program.hpp"
#include "shell/run_until_stopped.hpp"
#include "tests/fuzz/checking_platform.hpp"

namespace {

using namespace vortana;
using Clock = std::chrono::steady_clock;

struct Memory {
  long peakKb = 0;      // VmHWM: peak resident set
  long residentKb = 0;  // VmRSS
  long anonKb = 0;      // RssAnon: heap and stacks, without the program's own code
  long maxRssKb = 0;    // getrusage
};

Memory MemoryNow() {
  Memory m;
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == "VmHWM:" && status >> value) m.peakKb = value;
    if (key == "VmRSS:" && status >> value) m.residentKb = value;
    if (key == "RssAnon:" && status >> value) m.anonKb = value;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  m.maxRssKb = usage.ru_maxrss;
  return m;
}

void Print(const char* when, const Memory& m) {
  std::printf("  memory %-6s VmHWM %ld kB, VmRSS %ld kB, RssAnon %ld kB, maxrss %ld kB\n", when, m.peakKb, m.residentKb,
              m.anonKb, m.maxRssKb);
}

// Memory taken eleven times through a run by the same code: at its start, then after every
// tenth of it. The first tenth may still fault in code and fill caches; after it nothing may grow.
struct Samples {
  std::array<Memory, 11> at{};
  Clock::time_point started, ended;
  void Take(long long done, long long total) {
    if (done == 1000) {
      at[0] = MemoryNow();
      started = Clock::now();
    } else if (total >= 10 && done % (total / 10) == 0 && done / (total / 10) <= 10) {
      at[static_cast<std::size_t>(done / (total / 10))] = MemoryNow();
      if (done == total) ended = Clock::now();
    }
  }
  bool Flat() const {
    for (std::size_t i = 2; i < at.size(); ++i) {
      if (at[i].peakKb > at[1].peakKb || at[i].maxRssKb > at[1].maxRssKb || at[i].anonKb > at[1].anonKb) return false;
    }
    return at[10].anonKb <= at[0].anonKb + 4;
  }
  void Print() const {
    ::Print("start", at[0]);
    ::Print("1/10", at[1]);
    ::Print("end", at[10]);
  }
  double Seconds() const { return std::chrono::duration<double>(ended - started).count(); }
};

// Lets a callback look at every poll before it is forwarded.
class ProbePlatform : public gfx::ForwardingPlatform {
 public:
  ProbePlatform(gfx::Platform& inner, std::function<void(const gfx::Framebuffer&)> probe)
      : ForwardingPlatform(inner), probe_(std::move(probe)) {}
  bool BeginPoll(const gfx::Framebuffer& screen, bool drew) override {
    probe_(screen);
    return inner_.BeginPoll(screen, drew);
  }

 private:
  std::function<void(const gfx::Framebuffer&)> probe_;
};

// ENTER, then `presses` arrow keys in a pseudo-random mix, then ESC ESC; nothing is stored,
// clicks are only counted.
class StormPlatform : public gfx::Platform {
 public:
  explicit StormPlatform(long long presses) : presses_(presses) {}
  bool BeginPoll(const gfx::Framebuffer&, bool) override {
    if (index_ > presses_ + 2) throw gfx::ProgramStopped();
    return true;
  }
  std::optional<gfx::Key> PeekKey() override {
    if (index_ == 0) return gfx::kEnterKey;
    if (index_ > presses_) return gfx::kEscKey;
    return current_;
  }
  void TakeKey() override {
    ++index_;
    // Runs of 1 to 8 presses of one arrow, as a held key repeats.
    if (--runLeft_ <= 0) {
      state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
      constexpr std::uint8_t kArrows[4] = {gfx::scan::kUp, gfx::scan::kDown, gfx::scan::kLeft, gfx::scan::kRight};
      current_ = {true, kArrows[(state_ >> 33) % 4]};
      runLeft_ = 1 + static_cast<int>((state_ >> 40) % 8);
    }
  }
  void PlayTone(double, double) override { ++clicks_; }
  void Delay(double, const gfx::Framebuffer&) override {}
  std::uint64_t TimeOfDaySeed() override { return 1; }
  long long Clicks() const { return clicks_; }
  long long Index() const { return index_; }

 private:
  long long presses_;
  long long index_ = 0;
  long long clicks_ = 0;
  int runLeft_ = 0;
  std::uint64_t state_ = 0x2545F4914F6CDD1DULL;
  gfx::Key current_{true, gfx::scan::kUp};
};

bool ProductRun(long long iterations) {
  std::printf("product run: %lld iterations on A = (1; 5), B = (1; 5)\n", iterations);
  gfx::HeadlessPlatform headless(gfx::ParseKeyScript("enter space idle:" + std::to_string(iterations) + " enter"), 1);
  const shell::Program* program = nullptr;
  long long runPolls = 0;
  Samples memory;
  std::vector<std::uint8_t> before;
  long long outside = -1;
  double covered = 0;
  ProbePlatform probe(headless, [&](const gfx::Framebuffer& screen) {
    if (program == nullptr || program->State != shell::ScreenState::ActivityRun) return;
    ++runPolls;
    if (runPolls == 1) before = screen.Pixels();
    memory.Take(runPolls, iterations);
    if (runPolls == iterations + 1) {  // the poll that reads ENTER
      // The run may draw into the open rectangle and onto both axes; the strip and the guides
      // were drawn before its first poll.
      outside = 0;
      int inside = 0, cells = 0;
      for (int y = 0; y < gfx::kScreenHeight; ++y) {
        for (int x = 0; x < gfx::kScreenWidth; ++x) {
          const bool rectangle = x >= 51 && x <= 129 && y > 225 && y < 285;
          if (rectangle) {
            ++cells;
            inside += screen.At(x, y) == 1;
          }
          const bool allowed = rectangle || (y == 300 && x >= 51 && x <= 129) || (x == 30 && y > 225 && y < 285);
          if (!allowed && screen.At(x, y) != before[static_cast<std::size_t>(y * gfx::kScreenWidth + x)]) ++outside;
        }
      }
      covered = 100.0 * inside / cells;
    }
  });
  fuzz::CheckingPlatform checker(probe, iterations + 100);
  gfx::Graphics g(checker);
  g.FixSeed(7);
  shell::Program p(g);
  program = &p;
  checker.Attach(p);
  shell::RunUntilStopped(p);
  const double seconds = memory.Seconds();
  memory.Print();
  std::printf(
      "  %lld polls in the run, %.1f ns each with every check, %.1f%% of the open rectangle "
      "covered, %lld pixels changed outside it and the axes, %lld runs checked\n",
      runPolls, 1e9 * seconds / static_cast<double>(iterations - 1000), covered, outside, checker.RunsChecked());
  const bool ok = memory.Flat() && outside == 0 && runPolls == iterations + 1 && checker.RunsChecked() == 1;
  std::printf("  %s\n", ok ? "ok" : "FAILED");
  return ok;
}

bool KeyStorm(long long presses) {
  std::printf("key storm: %lld arrow presses on the activity screen\n", presses);
  StormPlatform storm(presses);
  Samples memory;
  ProbePlatform probe(storm, [&](const gfx::Framebuffer&) { memory.Take(storm.Index(), presses); });
  fuzz::CheckingPlatform checker(probe, presses + 100);
  gfx::Graphics g(checker);
  g.FixSeed(7);
  shell::Program p(g);
  checker.Attach(p);
  const bool finished = shell::RunUntilStopped(p);
  if (finished) checker.CheckFinished();
  const double seconds = memory.Seconds();
  memory.Print();
  std::printf("  %lld handler runs, %lld clicks, %.2f us per press with every check, finished by ESC: %s\n",
              checker.HandlerRuns(), storm.Clicks(), 1e6 * seconds / static_cast<double>(presses - 1000),
              finished ? "yes" : "no");
  const bool ok = memory.Flat() && finished && checker.HandlerRuns() == presses && storm.Clicks() == presses;
  std::printf("  %s\n", ok ? "ok" : "FAILED");
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const long long iterations = argc > 1 ? std::atoll(argv[1]) : 10000000;
  const long long presses = argc > 2 ? std::atoll(argv[2]) : 500000;
  try {
    const bool run = ProductRun(iterations);
    const bool storm = KeyStorm(presses);
    return run && storm ? 0 : 1;
  } catch (const std::exception& e) {
    std::printf("FAILED: %s\n", e.what());
    return 1;
  }
}
