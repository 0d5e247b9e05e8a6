// libFuzzer entry: the input bytes become a key script (see key_bytes.hpp) that plays the whole
// program headless for a bounded number of polls while a CheckingPlatform watches every poll and
// every arrow-key handler. A broken rule, an unexpected exception or a sanitizer report is a
// finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "gfx/graphics.hpp"
#include "gfx/headless/headless_platform.hpp"
#include "shell/program.hpp"
#include "shell/run_until_stopped.hpp"
#include "tests/fuzz/checking_platform.hpp"
#include "tests/fuzz/key_bytes.hpp"

namespace {

// Enough for several trips through every screen and long runs, few enough for thousands of
// inputs a second.
constexpr long long kMaxPolls = 20000;
constexpr long long kMaxTitlePolls = 1000;

std::uint64_t SeedOf(const std::uint8_t* data, std::size_t size) {
  std::uint64_t h = 0xcbf29ce484222325ULL;  // FNV-1a
  for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 0x100000001b3ULL;
  return h;
}

[[noreturn]] void Report(const char* kind, const char* what) {
  std::fprintf(stderr, "\n*** %s: %s\n", kind, what);
  std::fflush(stderr);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vortana;
  gfx::HeadlessPlatform headless(fuzz::DecodeKeyBytes({data, size}, 2 * kMaxPolls), SeedOf(data, size));
  fuzz::CheckingPlatform checker(headless, kMaxPolls, kMaxTitlePolls);
  gfx::Graphics g(checker);
  g.FixSeed(SeedOf(data, size) ^ 0x5eed);
  shell::Program program(g);
  checker.Attach(program);
  try {
    // Unless the script or the poll budget is used up first, where the program stops.
    if (shell::RunUntilStopped(program)) checker.CheckFinished();
    checker.CheckScreen(g.Screen());
  } catch (const fuzz::InvariantBroken& e) {
    Report("invariant broken", e.what());
  } catch (const std::exception& e) {
    Report("unexpected exception", e.what());
  }
  return 0;
}
