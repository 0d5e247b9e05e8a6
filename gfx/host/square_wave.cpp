// Tone lengths in whole 1/32 ticks and their square-wave samples.
#include "gfx/host/square_wave.hpp"

#include <algorithm>
#include <cmath>

namespace vortana::gfx {
namespace {

constexpr double kTicksPerSecond = 18.2;

}  // namespace

double ToneSeconds(double ticks) {
  // For 0.01 ticks the product 0.32 rounds to 0 and is raised to 1.
  const double thirtySeconds = std::max(1.0, std::nearbyint(ticks * 32.0));
  return thirtySeconds / 32.0 / kTicksPerSecond;
}

std::vector<std::int16_t> SquareWave(double hz, double ticks, int sampleRate, std::int16_t amplitude,
                                     std::size_t maxSamples) {
  const double wanted = std::max(1.0, std::nearbyint(ToneSeconds(ticks) * sampleRate));
  const auto count = std::min(maxSamples, static_cast<std::size_t>(wanted));
  std::vector<std::int16_t> samples(count);
  const double periodsPerSample = hz / sampleRate;
  for (std::size_t i = 0; i < count; ++i) {
    // Multiplying by the index, not adding up steps, keeps rounding errors from building up over a
    // long tone.
    const double phase = static_cast<double>(i) * periodsPerSample;
    // At 1000 Hz and 8000 samples a second the phase grows by 0.125: samples 0 to 3 are high, 4 to
    // 7 low.
    samples[i] = phase - std::floor(phase) < 0.5 ? amplitude : static_cast<std::int16_t>(-amplitude);
  }
  return samples;
}

}  // namespace vortana::gfx
