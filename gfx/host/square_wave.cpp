// Tone lengths in whole 1/32 ticks and their square-wave samples.
#include "gfx/host/square_wave.hpp"

#include <algorithm>
#include <cmath>

namespace vortana::gfx {
namespace {

// Turns a tone's pitch and length in ticks into 16-bit samples held in memory. Both generators
// take their length from ToneSeconds, so mono and stereo agree on it, then cut it to the caller's
// cap. No state is kept between calls, so each tone starts at phase 0.
constexpr double kTicksPerSecond = 18.2;

}  // namespace

double ToneSeconds(double ticks) {
  const double thirtySeconds = std::max(1.0, std::nearbyint(ticks * 32.0));
  return thirtySeconds / 32.0 / kTicksPerSecond;
}

std::vector<std::int16_t> SquareWave(double hz, double ticks, int sampleRate, std::int16_t amplitude,
                                     std::size_t maxSamples) {
  // One tick at 44100 Hz gives 44100 / 18.2 = 2423 samples; a cap of 0 still yields an empty
  // result.
  const double wanted = std::max(1.0, std::nearbyint(ToneSeconds(ticks) * sampleRate));
  const auto count = std::min(maxSamples, static_cast<std::size_t>(wanted));
  std::vector<std::int16_t> samples(count);
  const double periodsPerSample = hz / sampleRate;
  for (std::size_t i = 0; i < count; ++i) {
    // Computed afresh from the index, so rounding errors do not pile up over a long tone.
    const double phase = static_cast<double>(i) * periodsPerSample;
    samples[i] = phase - std::floor(phase) < 0.5 ? amplitude : static_cast<std::int16_t>(-amplitude);
  }
  return samples;
}

std::vector<std::int16_t> StereoTone(double hz, double ticks, double pan, Timbre timbre, int sampleRate,
                                     std::int16_t amplitude, std::size_t maxFrames) {
  const double wanted = std::max(1.0, std::nearbyint(ToneSeconds(ticks) * sampleRate));
  const auto count = std::min(maxFrames, static_cast<std::size_t>(wanted));
  // Pan 0.5 gives left 0.5 and right 1: the far side fades, the near one is never boosted. Pan
  // must stay within -1 to 1, or a gain turns negative.
  const double left = std::min(1.0, 1.0 - pan);
  const double right = std::min(1.0, 1.0 + pan);
  std::vector<std::int16_t> frames(2 * count);
  const double periodsPerSample = hz / sampleRate;
  for (std::size_t i = 0; i < count; ++i) {
    const double phase = static_cast<double>(i) * periodsPerSample;
    const double within = phase - std::floor(phase);
    double wave = 0;
    switch (timbre) {
      case Timbre::Square: wave = within < 0.5 ? 1 : -1; break;
      case Timbre::Sine: wave = std::sin(2 * 3.14159265358979323846 * within); break;
      case Timbre::Pulse: wave = within < 0.25 ? 1 : -1; break;
    }
    frames[2 * i] = static_cast<std::int16_t>(std::lround(wave * left * amplitude));
    frames[2 * i + 1] = static_cast<std::int16_t>(std::lround(wave * right * amplitude));
  }
  return frames;
}

}  // namespace vortana::gfx
